// The two-factor view: its picture, its clicks and the dialogs they open.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <functional>
#include <memory>

#include "ScriptedHost.h"
#include "ModalScript.h"
#include "Sheet.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "ui/DataSetWindow.h"
#include "ui/DataSetWindowCellText.h"
#include "ui/DataSetWindowNameInput.h"
#include "ui/UiText.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {

// The grid is measured in whole cells: a margin of one cell, the header band, then five levels.
// Level 5 therefore starts at 6 * W and the far edge lies at 7 * W, and likewise downwards with H.
constexpr int W = DataSetWindow::kCellWidth;
constexpr int H = DataSetWindow::kCellHeight;


// Top left corner of the cell for factor A level a and factor B level k (0 = header).
QPoint CellCorner(int a, int k) { return QPoint((a + 1) * W, (k + 1) * H); }

// The text area of that cell, inside the grid lines and the raised edge.
QRect TextArea(int a, int k) { return QRect(CellCorner(a, k) + QPoint(3, 3), QSize(W - 5, H - 5)); }

// Compares exactly, so a single pixel of antialiased text is enough to return false. QRect's
// bottom() and right() are the last pixels inside the area, hence the <= in both loops. An empty
// area returns true.
bool AllOfColour(const QImage& image, const QRect& area, QColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != colour) return false;
  return true;
}

}  // namespace

// Drives a real window over a small workbook and checks three things: the workbook's fields, the
// messages given to the host, and the pixels of a fresh picture. A dialog runs inside the click
// that opens it, so its answer has to be queued with script_.Then before Click is called. By the
// time Click returns, the dialog is closed and the variables its lambda captured by reference are
// filled.
class DataSetWindowTests : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Must come before a window is built, so that text asked for in the Windows font is measured
    // and drawn with the substitute where that font is not installed.
    QFont::insertSubstitution(QStringLiteral("ＭＳ明朝"), QStringLiteral("IPAMincho"));
    // Started once for the whole run. The script object outlives the single tests, which is why
    // cleanup() has to empty it.
    script_.Start();
  }
  void init() {
    // Each inner list is a column and its first entry the label, counted from column 1. Column 3
    // has an empty label on purpose, for the tests that show an unlabelled column.
    wb_ = test::Sheet({{"体重"}, {"身長"}, {""}, {"血圧"}});
    host_ = std::make_unique<test::ScriptedHost>();
    // The window works on this very workbook and host. Tests change *wb_ directly and expect the
    // next picture to show it.
    window_ = std::make_unique<DataSetWindow>(*wb_, *host_, nullptr);
    // The spare 40 and 20 pixels leave window area to the right of and below the grid, so that
    // clicks at 7 * W and 7 * H still reach the window.
    window_->resize(7 * W + 40, 7 * H + 20);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  // A failed QVERIFY returns at once. The two results are therefore read first, then the script is
  // emptied and the window destroyed, and the checks come last. Otherwise a step left over from a
  // failed test could answer a dialog of the next one.
  void cleanup() {
    const bool done = script_.Done();
    const int unexpected = script_.Unexpected();
    script_.Forget();
    window_.reset();
    QVERIFY(done);
    QCOMPARE(unexpected, 0);
  }

  void draws_grid_headers_and_assigned_columns();
  void clicks_outside_the_grid_show_a_message_data();
  void clicks_outside_the_grid_show_a_message();
  void corner_click_does_nothing();
  void data_cell_offers_the_columns_and_stores_the_choice();
  void choosing_none_stores_zero_and_blanks_the_cell();
  void cancelled_column_choice_changes_nothing();
  void renaming_a_level_shows_at_once_without_modifying();
  void level_name_input_refuses_more_than_19_bytes();
  void reset_of_the_design_is_drawn_blank();
  void a_name_longer_than_its_cell_is_drawn_smaller_and_shown_whole_in_a_tooltip();
  void a_name_too_long_even_for_the_smallest_font_ends_in_an_ellipsis();
  void column_choice_and_level_name_are_steps_to_undo();

 private:
  // Clicks the middle of the cell, well away from the lines that separate it from its neighbours.
  // Level 0 picks a header, so Click(3, 0) is the heading of A3.
  void Click(int a, int k) {
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, CellCorner(a, k) + QPoint(W / 2, H / 2));
  }
  // Paints through PaintTo rather than grabbing the widget, so one image pixel is one grid unit
  // and CellCorner and TextArea apply directly. QImage does not initialise its pixels, so
  // comparisons mean something just where PaintTo has painted.
  QImage Picture() {
    QImage image(window_->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    window_->PaintTo(painter, image.size());
    return image;
  }

  ModalScript script_;
  // Members are destroyed in reverse order, so the window goes before the host and the workbook it
  // was given. Keep this order.
  std::unique_ptr<Workbook> wb_;
  std::unique_ptr<test::ScriptedHost> host_;
  std::unique_ptr<DataSetWindow> window_;
};

void DataSetWindowTests::draws_grid_headers_and_assigned_columns() {
  // The names are char arrays in CP932, so the literals are converted with Sj before the copy.
  // Index 0 is level 1.
  std::strcpy(wb_->FactorANames[0], Sj("低温").c_str());
  std::strcpy(wb_->FactorANames[1], Sj("高温で長く加熱").c_str());
  std::strcpy(wb_->FactorBNames[0], Sj("品種Ａ").c_str());
  // TwoFactorGrid[a - 1][k - 1] holds a column number counted from 1. Setting [4][4] to 4
  // therefore puts column 4 into the cell for A5 and B5, which is checked below as TextArea(5, 5).
  wb_->TwoFactorGrid[0][0] = 1;
  wb_->TwoFactorGrid[1][0] = 2;
  wb_->TwoFactorGrid[0][1] = 3;  // a column without a label
  wb_->TwoFactorGrid[4][4] = 4;
  window_->grab().save(OutputPath(QStringLiteral("dataset_window.png")));

  const QImage image = Picture();
  // The header bands are grey, the data cells white, the lines black.
  QCOMPARE(image.pixelColor(CellCorner(0, 0) + QPoint(W / 2, H - 3)), QColor(192, 192, 192));
  // The samples lie 3 pixels inside an edge, clear of the grid line and of the text in the middle.
  QCOMPARE(image.pixelColor(CellCorner(0, 5) + QPoint(W / 2, H - 3)), QColor(192, 192, 192));
  QCOMPARE(image.pixelColor(CellCorner(5, 0) + QPoint(W - 3, H / 2)), QColor(192, 192, 192));
  QCOMPARE(image.pixelColor(CellCorner(3, 3) + QPoint(W - 3, H - 3)), QColor(Qt::white));
  // This point and the next lie on the bottom and right outline, one cell past the start of level
  // 5.
  QCOMPARE(image.pixelColor(W, 7 * H), QColor(Qt::black));
  QCOMPARE(image.pixelColor(7 * W, 4 * H + 7), QColor(Qt::black));
  // The raised edge of a header cell.
  QCOMPARE(image.pixelColor(CellCorner(2, 0) + QPoint(1, H / 2)), QColor(Qt::white));
  QCOMPARE(image.pixelColor(CellCorner(0, 2) + QPoint(W / 2, 1)), QColor(Qt::white));
  // Assigned cells carry text, the others none.
  QVERIFY(!AllOfColour(image, TextArea(1, 1), Qt::white));
  // Column 3 has no label, yet its cell must not look unassigned.
  QVERIFY(!AllOfColour(image, TextArea(1, 2), Qt::white));
  QVERIFY(!AllOfColour(image, TextArea(5, 5), Qt::white));
  QVERIFY(AllOfColour(image, TextArea(3, 3), Qt::white));
}

void DataSetWindowTests::clicks_outside_the_grid_show_a_message_data() {
  QTest::addColumn<QPoint>("where");
  QTest::newRow("left of the grid") << QPoint(84, 3 * H);
  QTest::newRow("above the grid") << QPoint(3 * W, H - 1);
  // The pixel at 7 * W carries the right-hand line but already counts as outside, and so does 7 *
  // H below. On the near side H - 1 is the last row outside.
  QTest::newRow("right of the grid") << QPoint(7 * W, 3 * H);
  QTest::newRow("below the grid") << QPoint(3 * W, 7 * H);
  QTest::newRow("top left of the window") << QPoint(1, 1);  // (0, 0) means the centre to QTest
}

void DataSetWindowTests::clicks_outside_the_grid_show_a_message() {
  QFETCH(QPoint, where);
  // A full copy, so that the grid can be compared as a whole after the click and not just in one
  // cell.
  const Workbook before = *wb_;
  QTest::mouseClick(window_.get(), Qt::LeftButton, {}, where);
  // This message goes through the host, not through a dialog, so no script step is queued for it.
  QCOMPARE(host_->Texts(), std::vector<std::string>{"セルをクリックしてください。"});
  QCOMPARE(host_->Messages[0].Caption, std::string());
  QVERIFY(!wb_->Modified);
  QVERIFY(std::memcmp(before.TwoFactorGrid, wb_->TwoFactorGrid, sizeof before.TwoFactorGrid) == 0);
}

void DataSetWindowTests::corner_click_does_nothing() {
  // The corner lies inside the grid but belongs to no level of either factor, so neither a message
  // nor a dialog is due.
  Click(0, 0);
  QTest::qWait(30);  // a dialog opened by mistake would be rejected and counted
  QVERIFY(host_->Messages.empty());
  QVERIFY(!wb_->Modified);
}

void DataSetWindowTests::data_cell_offers_the_columns_and_stores_the_choice() {
  // Click(3, 2) below means A3 and B2, which is index [2][1].
  wb_->TwoFactorGrid[2][1] = 4;
  QStringList items;
  int preselected = -1;
  script_.Then([&](QDialog* d) {
    auto* combo = Child<QComboBox>(d, "columns");
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    preselected = combo->currentIndex();
    // The position in the list is the column number itself, with 0 for none. Choosing index 2 must
    // store 2, and the 30 columns plus "(なし)" make the 31 items.
    combo->setCurrentIndex(2);
    d->grab().save(OutputPath(QStringLiteral("dialog_dataset.png")));
    Press(d, "ok");
  });
  Click(3, 2);
  QCOMPARE(items.size(), 31);
  QCOMPARE(items[0], QStringLiteral("(なし)"));
  QCOMPARE(items[1], QStringLiteral("第1列:体重"));
  QCOMPARE(items[3], QStringLiteral("第3列:"));
  QCOMPARE(items[30], QStringLiteral("第30列:"));
  QCOMPARE(preselected, 4);
  QCOMPARE(wb_->TwoFactorGrid[2][1], 2);
  QVERIFY(wb_->Modified);
}

void DataSetWindowTests::choosing_none_stores_zero_and_blanks_the_cell() {
  wb_->TwoFactorGrid[1][2] = 1;
  // Shows that the cell had text to begin with. Without this the blank check at the end would
  // prove nothing.
  QVERIFY(!AllOfColour(Picture(), TextArea(2, 3), Qt::white));
  script_.Then([&](QDialog* d) {
    Child<QComboBox>(d, "columns")->setCurrentIndex(0);
    Press(d, "ok");
  });
  Click(2, 3);
  QCOMPARE(wb_->TwoFactorGrid[1][2], 0);
  QVERIFY(wb_->Modified);
  QVERIFY(AllOfColour(Picture(), TextArea(2, 3), Qt::white));

  // An unset cell (-999) opens on "(なし)" too.
  int preselected = -1;
  script_.Then([&](QDialog* d) {
    preselected = Child<QComboBox>(d, "columns")->currentIndex();
    Press(d, "ok");
  });
  Click(4, 4);
  QCOMPARE(preselected, 0);
  // OK without touching the list still stores the index shown, so an unset cell turns from -999
  // into 0.
  QCOMPARE(wb_->TwoFactorGrid[3][3], 0);
}

void DataSetWindowTests::cancelled_column_choice_changes_nothing() {
  script_.Then([&](QDialog* d) {
    Child<QComboBox>(d, "columns")->setCurrentIndex(3);
    Press(d, "cancel");
  });
  Click(1, 1);
  // The cell keeps kUnset rather than 0, so opening the dialog alone writes nothing.
  QCOMPARE(wb_->TwoFactorGrid[0][0], Workbook::kUnset);
  QVERIFY(!wb_->Modified);
}

void DataSetWindowTests::renaming_a_level_shows_at_once_without_modifying() {
  std::strcpy(wb_->FactorANames[2], Sj("旧名").c_str());
  // Taken before the click, so that the two pictures differ by the rename alone.
  const QImage before = Picture();
  QString title, offered;
  script_.Then([&](QDialog* d) {
    title = d->windowTitle();
    auto* edit = Child<QLineEdit>(d, "text");
    offered = edit->text();
    edit->setText(QStringLiteral("新しい名前"));
    d->grab().save(OutputPath(QStringLiteral("dialog_level_name.png")));
    Press(d, "ok");
  });
  Click(3, 0);
  QCOMPARE(title, QStringLiteral("ラベル名の設定"));
  QCOMPARE(offered, QStringLiteral("旧名"));
  QCOMPARE(QByteArray(wb_->FactorANames[2]), QByteArray(Sj("新しい名前").c_str()));
  QVERIFY(!wb_->Modified);
  const QImage after = Picture();
  QVERIFY(before.copy(TextArea(3, 0)) != after.copy(TextArea(3, 0)));
  // The neighbouring heading must be identical in both pictures, which ties the difference found
  // above to the renamed cell.
  QCOMPARE(before.copy(TextArea(2, 0)), after.copy(TextArea(2, 0)));

  // A factor B header names the B level; Cancel keeps the old name.
  script_.Then([&](QDialog* d) {
    Child<QLineEdit>(d, "text")->setText(QStringLiteral("x"));
    Press(d, "cancel");
  });
  Click(0, 4);
  script_.Then([&](QDialog* d) {
    Child<QLineEdit>(d, "text")->setText(QStringLiteral("B4"));
    Press(d, "ok");
  });
  Click(0, 4);
  QCOMPARE(QByteArray(wb_->FactorBNames[3]), QByteArray("B4"));
  // The same index in the other factor stays empty, which would fail if the header click mixed up
  // A and B.
  QCOMPARE(QByteArray(wb_->FactorANames[3]), QByteArray());
  QVERIFY(!wb_->Modified);
}

void DataSetWindowTests::level_name_input_refuses_more_than_19_bytes() {
  // Built without being executed, so no script step is needed and the line edit can be typed into
  // directly.
  DataSetWindowNameInput input(nullptr, QStringLiteral("t"), QStringLiteral("p"), QString());
  auto* edit = input.findChild<QLineEdit*>(QStringLiteral("text"));
  // Typed key by key, since the limit acts on input as it arrives. The letters a to s are 19
  // bytes, and t and those after it are refused.
  Type(edit, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
  QCOMPARE(edit->text(), QStringLiteral("abcdefghijklmnopqrs"));
  edit->clear();
  Type(edit, QStringLiteral("あいうえおかきくけこさ"));  // 2 bytes each
  // Nine kana take 18 bytes. A tenth would make 20, so it is refused whole although one byte is
  // still free.
  QCOMPARE(edit->text(), QStringLiteral("あいうえおかきくけ"));
  Type(edit, QStringLiteral("z"));  // the 19th byte still fits
  QCOMPARE(edit->text(), QStringLiteral("あいうえおかきくけz"));
  edit->clear();
  Type(edit, QStringLiteral("a😀b"));  // CP932 cannot hold the emoji
  // The refused character does not block what follows it: b still arrives.
  QCOMPARE(edit->text(), QStringLiteral("ab"));

  // A longer name from a file is offered cut on a character boundary.
  DataSetWindowNameInput longer(nullptr, QStringLiteral("t"), QStringLiteral("p"),
                                QStringLiteral("あいうえおかきくけこ"));
  // Ten kana are 20 bytes. Cutting at byte 19 would split the last one, so nine remain, 18 bytes.
  QCOMPARE(longer.Text(), QStringLiteral("あいうえおかきくけ"));
}

void DataSetWindowTests::reset_of_the_design_is_drawn_blank() {
  wb_->TwoFactorGrid[0][0] = 1;
  std::strcpy(wb_->FactorANames[0], "abc");
  const QImage assigned = Picture();
  // The reset asks the host for confirmation, so the answer has to be waiting before the call.
  host_->Answers = {Answer::Ok};
  wb_->ClearDataSettings(*host_);
  const QImage reset = Picture();
  QVERIFY(AllOfColour(reset, TextArea(1, 1), Qt::white));
  QVERIFY(assigned.copy(TextArea(1, 0)) != reset.copy(TextArea(1, 0)));
}

void DataSetWindowTests::a_name_longer_than_its_cell_is_drawn_smaller_and_shown_whole_in_a_tooltip() {
  std::strcpy(wb_->FactorANames[0], Sj("アスコルビン酸").c_str());  // three lines at the grid's font
  std::strcpy(wb_->FactorANames[1], Sj("ＶＣ").c_str());
  wb_->Columns[1].SetText(0, Sj("アスコルビン酸の量").c_str());
  wb_->TwoFactorGrid[0][0] = 1;
  window_->update();
  QVERIFY(SavePicture(window_->grab().toImage(), QStringLiteral("dataset_window_long_names.png")));
  const QFont font = MinchoFont(12);
  const QRect rect = DataSetWindow::CellTextRect(1, 0);
  QCOMPARE(window_->CellText(1, 0), QStringLiteral("A-1\nアスコルビン酸"));
  QVERIFY(!DataSetWindowCellText::Fits(font, window_.get(), rect, window_->CellText(1, 0)));
  // Drawn smaller, it fits whole: nothing of it is lost.
  QImage image(rect.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  QVERIFY(!DataSetWindowCellText::Draw(painter, QRect(QPoint(0, 0), rect.size()), window_->CellText(1, 0)));
  painter.end();
  bool fitsSmaller = false;
  // One fitting size between 11 pixels and the smallest is enough, since the loop ORs the results
  // together.
  for (int px = 11; px >= DataSetWindowCellText::kSmallestPixels; --px) {
    QFont smaller = font;
    smaller.setPixelSize(px);
    fitsSmaller = fitsSmaller || DataSetWindowCellText::Fits(smaller, window_.get(), rect, window_->CellText(1, 0));
  }
  QVERIFY(fitsSmaller);
  // The tooltip shows the whole name where the cell cannot; a short one needs none.
  const QPoint inA1 = CellCorner(1, 0) + QPoint(W / 2, H / 2);
  // The name fits at a smaller size, yet CutText still returns it. What counts is that it does not
  // fit at the grid's own font.
  QCOMPARE(window_->CutText(inA1), QStringLiteral("A-1\nアスコルビン酸"));
  QCOMPARE(window_->CutText(CellCorner(2, 0) + QPoint(W / 2, H / 2)), QString());
  // A data cell gives the column number, a full-width colon and the label on a new line, unlike
  // the list in the dialog, which uses a half-width colon on one line.
  QCOMPARE(window_->CutText(CellCorner(1, 1) + QPoint(W / 2, H / 2)), QStringLiteral("第1列：\nアスコルビン酸の量"));
  // Sending the event directly avoids waiting for the mouse to rest over the cell.
  QHelpEvent tip(QEvent::ToolTip, inA1, window_->mapToGlobal(inA1));
  QApplication::sendEvent(window_.get(), &tip);
  QTRY_COMPARE(QToolTip::text(), QStringLiteral("A-1\nアスコルビン酸"));
  QToolTip::hideText();
}

void DataSetWindowTests::a_name_too_long_even_for_the_smallest_font_ends_in_an_ellipsis() {
  // A workbook file may carry names of up to 99 bytes.
  QString name;
  // Two bytes each in CP932, so 80 bytes: longer than the dialog accepts but within what a file
  // may carry.
  for (int i = 0; i < 40; ++i) name += QChar(0x6F22);  // 漢
  QFont font = MinchoFont(DataSetWindowCellText::kSmallestPixels);
  const QRect rect = DataSetWindow::CellTextRect(1, 0);
  const QStringList lines = DataSetWindowCellText::ElidedLines(font, window_.get(), rect, "A-1\n" + name);
  QVERIFY(lines.size() >= 2);
  QCOMPARE(lines.first(), QStringLiteral("A-1"));
  QVERIFY2(lines.last().endsWith(QStringLiteral("…")), qPrintable(lines.join('|')));
  const QFontMetrics fm(font, window_.get());
  // Eliding has to keep both limits: all lines together within the height, and each line within
  // the width.
  QVERIFY(lines.size() * fm.lineSpacing() <= rect.height());
  for (const QString& line : lines) QVERIFY(fm.horizontalAdvance(line) <= rect.width());
}

void DataSetWindowTests::column_choice_and_level_name_are_steps_to_undo() {
  int edits = 0;
  connect(window_.get(), &DataSetWindow::Edited, this, [&] { ++edits; });
  script_.Then([&](QDialog* d) {
    Child<QComboBox>(d, "columns")->setCurrentIndex(3);
    Press(d, "cancel");
  });
  Click(1, 1);
  QVERIFY(!wb_->History.CanUndo());  // Cancel is no step
  script_.Then([&](QDialog* d) {
    Child<QComboBox>(d, "columns")->setCurrentIndex(4);
    Press(d, "ok");
  });
  Click(1, 1);
  script_.Then([&](QDialog* d) {
    Child<QLineEdit>(d, "text")->setText(QStringLiteral("雌"));
    Press(d, "ok");
  });
  Click(0, 2);
  // Three clicks opened a dialog before this point in the test, but the cancelled one must not
  // emit Edited.
  QCOMPARE(edits, 2);
  QCOMPARE(QString::fromStdString(wb_->History.UndoHint()), QStringLiteral("元に戻す：ラベル名の設定"));
  // Undo runs backwards: the level name goes first while the column choice stays at 4, and the
  // second call takes that back.
  wb_->History.Undo(*wb_);
  QCOMPARE(QByteArray(wb_->FactorBNames[1]), QByteArray());
  QCOMPARE(wb_->TwoFactorGrid[0][0], 4);
  QCOMPARE(QString::fromStdString(wb_->History.UndoHint()), QStringLiteral("元に戻す：２因子の列の設定"));
  wb_->History.Undo(*wb_);
  QCOMPARE(wb_->TwoFactorGrid[0][0], Workbook::kUnset);
  // Both steps undone means the workbook is as it was at the start, so it no longer counts as
  // modified.
  QVERIFY(!wb_->Modified);
  // Redo runs in the original order, column first and then name, so both calls are needed before
  // the name is back.
  wb_->History.Redo(*wb_);
  wb_->History.Redo(*wb_);
  QCOMPARE(wb_->TwoFactorGrid[0][0], 4);
  QCOMPARE(QByteArray(wb_->FactorBNames[1]), QByteArray(Sj("雌").c_str()));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file, and it has to come after the class.
QTEST_MAIN(DataSetWindowTests)
#include "tst_dataset_window.moc"
