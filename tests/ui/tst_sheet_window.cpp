// The sheet's drawing, its mouse selection, its scroll bars and the wheel.
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QtTest>

#include "UiTestSupport.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/SheetGeometry.h"
#include "ui/SheetWindow.h"
#include "ui/UiText.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0;

void SetText(Workbook& wb, int col, int row, const char* utf8) {
  wb.Columns[col].SetText(row, Sj(utf8).c_str());
}

// Clicks one part of a scroll bar (an arrow or the groove) with the mouse.
void ClickScrollBar(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
  QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
}

void Wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers mods = {}) {
  QWheelEvent event(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), QPoint(), angle,
                    Qt::NoButton, mods, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// The lowest pixel row inside a cell darker than the grey given, from the
// cell's top, in device pixels; -1 for an empty cell.
int LowestInk(const QImage& image, const Workbook& wb, int col, int row, int grey = 128) {
  const qreal dpr = image.devicePixelRatio();
  const int left = qRound((ColumnLeft(wb, col) + 2) * dpr), right = qRound((ColumnRight(wb, col) - 2) * dpr);
  const int top = qRound((RowTop(wb, row) + 1) * dpr), bottom = qRound((RowBottom(wb, row) - 2) * dpr);
  for (int y = bottom; y >= top; --y)
    for (int x = left; x <= right; ++x)
      if (qGray(image.pixel(x, y)) < grey) return y - top;
  return -1;
}

}  // namespace

class SheetWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<BackWindow> back_;
  Workbook& wb() { return back_->Book(); }
  SheetWindow* sheet() { return back_->Sheet(); }
  QImage Picture() { return sheet()->grab().toImage(); }

 private slots:
  void initTestCase() { SetUpProgramFonts(); }

  void init() {
    back_ = std::make_unique<BackWindow>();
    back_->resize(900, 600);
    back_->show();
    QVERIFY(QTest::qWaitForWindowExposed(back_.get()));
  }
  void cleanup() { back_.reset(); }

  void start_shows_two_pixel_frame_inside_cell_1_1_and_nothing_filled() {
    const QImage image = Picture();
    QVERIFY(SavePicture(image, "sheet_start.png"));
    // Cell (1,1) spans x 85..170, y 18..36; the frame lies on x 86-87 and
    // 168-169, y 19-20 and 34-35.
    for (int y = 19; y <= 35; ++y) {
      QCOMPARE(Rgb(image, 86, y), kBlack);
      QCOMPARE(Rgb(image, 87, y), kBlack);
      QCOMPARE(Rgb(image, 168, y), kBlack);
      QCOMPARE(Rgb(image, 169, y), kBlack);
      QCOMPARE(Rgb(image, 88, y) == kBlack, y <= 20 || y >= 34);
    }
    QCOMPARE(Rgb(image, 120, 19), kBlack);
    QCOMPARE(Rgb(image, 120, 35), kBlack);
    QCOMPARE(CountColour(image, QRect(89, 22, 78, 11), kBlack), 0);
    // Grey grid, black separators of the label column and the label row.
    QCOMPARE(Rgb(image, 170, 60), kGrey);
    QCOMPARE(Rgb(image, 120, 54), kGrey);
    QCOMPARE(Rgb(image, 85, 60), kBlack);
    QCOMPARE(Rgb(image, 40, 18), kBlack);
    QCOMPARE(Rgb(image, 120, 36), kGrey);  // row 1's bottom: grey, not black
    // No black anywhere else in the body of the sheet.
    QCOMPARE(CountColour(image, QRect(175, 40, 600, 400), kBlack), 0);
  }

  void block_selection_is_black_with_white_texts_and_a_white_anchor() {
    SetText(wb(), 1, 1, "45");
    SetText(wb(), 2, 2, "888");
    wb().SetCurrentCell(1, 1);
    wb().SetSelectionEnd(3, 4);
    const QImage image = Picture();
    QVERIFY(SavePicture(image, "sheet_block.png"));
    // The block runs from x 86 to column 3's right edge (340), y 19 to row 4's bottom (90).
    QCOMPARE(Rgb(image, 200, 60), kBlack);
    QCOMPARE(Rgb(image, 300, 85), kBlack);
    QCOMPARE(Rgb(image, 345, 60), kWhite);
    QCOMPARE(Rgb(image, 200, 95), kWhite);
    QCOMPARE(Rgb(image, 255, 60), kGrey);  // the grid is drawn over the block
    // The anchor: white inside a black border, its text black.
    QCOMPARE(Rgb(image, 86, 27), kBlack);
    QCOMPARE(Rgb(image, 87, 27), kBlack);
    QCOMPARE(Rgb(image, 100, 27), kWhite);
    QCOMPARE(Rgb(image, 168, 27), kBlack);
    QCOMPARE(Rgb(image, 169, 27), kBlack);
    QCOMPARE(Rgb(image, 120, 34), kBlack);
    QCOMPARE(Rgb(image, 120, 33), kWhite);
    QVERIFY(CountDark(image, QRect(140, 21, 28, 13)) > 5);
    // The text of cell (2,2) is white on black.
    QVERIFY(CountLight(image, QRect(225, 39, 28, 14)) > 5);
  }

  void long_text_in_a_narrow_column_is_cut_at_its_front() {
    const int a = QFontMetrics(MinchoFont(13)).averageCharWidth();
    QVERIFY(a > 0);
    QCOMPARE(SheetWindow::ShownText("1234567890", 85, 7), std::string("1234567890"));
    QCOMPARE(SheetWindow::ShownText("12345678901", 85, 7), std::string("2345678901"));
    // A double-byte character is never split: one more byte goes with it.
    const std::string wide = Sj("ab日本");
    QCOMPARE(SheetWindow::ShownText(wide.c_str(), 4 * 7, 7), Sj("本"));

    SetText(wb(), 2, 3, "1234567890123456789");
    wb().SetColumnWidth(2, 60);
    const int left = ColumnLeft(wb(), 2), right = ColumnRight(wb(), 2);
    const QImage image = Picture();
    QVERIFY(SavePicture(image, "sheet_narrow_column.png"));
    const QRect row3(0, RowTop(wb(), 3) + 2, image.width(), 14);
    // Black text pixels only inside column 2 and at most up to its right edge - 2.
    QVERIFY(CountDark(image, QRect(left + 1, row3.top(), right - left - 1, 14)) > 10);
    QCOMPARE(CountDark(image, QRect(86, row3.top(), left - 86, 14)), 0);  // nothing spills left
    QCOMPARE(CountDark(image, QRect(right - 1, row3.top(), 6, 14)), 0);
    const std::string shown = SheetWindow::ShownText("1234567890123456789", 60, a);
    QCOMPARE(static_cast<int>(shown.size()), 60 / a - 2);
    QVERIFY(std::string("1234567890123456789").ends_with(shown));
  }

  void drag_selects_only_right_and_down_from_the_anchor() {
    auto centre = [&](int c, int r) {
      return QPoint((ColumnLeft(wb(), c) + ColumnRight(wb(), c)) / 2, (RowTop(wb(), r) + RowBottom(wb(), r)) / 2);
    };
    QTest::mousePress(sheet(), Qt::LeftButton, {}, centre(5, 5));
    QVERIFY(sheet()->Selecting());
    QTest::mouseMove(sheet(), centre(3, 8));
    QTest::mouseRelease(sheet(), Qt::LeftButton, {}, centre(3, 8));
    QVERIFY(!sheet()->Selecting());
    QCOMPARE(wb().CurrentCol, 5);
    QCOMPARE(wb().CurrentRow, 5);
    QCOMPARE(wb().SelEndCol, 5);
    QCOMPARE(wb().SelEndRow, 8);

    QTest::mousePress(sheet(), Qt::LeftButton, {}, centre(2, 2));
    QTest::mouseMove(sheet(), centre(4, 6));
    QTest::mouseRelease(sheet(), Qt::LeftButton, {}, centre(4, 6));
    QCOMPARE(QPoint(wb().SelEndCol, wb().SelEndRow), QPoint(4, 6));
    // A press on the first pixel lies in no cell and keeps the coordinates.
    QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(0, 27));
    QCOMPARE(QPoint(wb().CurrentCol, wb().CurrentRow), QPoint(2, 1));
  }

  void scroll_bar_arrows_step_85_and_36_pixels_and_paging_does_nothing() {
    QScrollBar* v = sheet()->VerticalBar();
    QScrollBar* h = sheet()->HorizontalBar();
    ClickScrollBar(v, QStyle::SC_ScrollBarAddLine);
    ClickScrollBar(v, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(wb().ScrollY, 72);
    QCOMPARE(v->value(), 20);
    ClickScrollBar(v, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(wb().ScrollY, 36);
    QCOMPARE(v->value(), 10);
    ClickScrollBar(v, QStyle::SC_ScrollBarAddPage);
    QCOMPARE(wb().ScrollY, 36);
    QCOMPARE(v->value(), 10);

    ClickScrollBar(h, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(wb().ScrollX, 85);
    QCOMPARE(h->value(), 10);
    wb().ScrollX = 40;  // a left step from 40 goes to 0, the thumb as well
    ClickScrollBar(h, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(wb().ScrollX, 0);
    QCOMPARE(h->value(), 0);
  }

  void scrolling_stops_at_the_end_of_the_sheet() {
    for (int i = 0; i < 40; ++i) sheet()->ScrollLineRight();
    const int width = sheet()->ClientSize().width();
    QVERIFY(ColumnRight(wb(), 30) <= width + 10);
    QVERIFY(ColumnRight(wb(), 30) + 85 > width + 10);
    for (int i = 0; i < 200; ++i) sheet()->ScrollLineDown();
    const int height = sheet()->ClientSize().height();
    QVERIFY(RowBottom(wb(), 300) <= height + 10);
    QCOMPARE(sheet()->HorizontalThumb(), 100);
  }

  void one_wheel_notch_is_one_line_step() {
    Wheel(sheet(), QPoint(0, -120));
    QCOMPARE(wb().ScrollY, 36);
    Wheel(sheet(), QPoint(0, -60));  // half a notch waits for the other half
    QCOMPARE(wb().ScrollY, 36);
    Wheel(sheet(), QPoint(0, -60));
    QCOMPARE(wb().ScrollY, 72);
    Wheel(sheet(), QPoint(0, 240));
    QCOMPARE(wb().ScrollY, 0);
    Wheel(sheet(), QPoint(0, -120), Qt::ShiftModifier);
    QCOMPARE(wb().ScrollX, 85);
    QCOMPARE(wb().ScrollY, 0);
  }

  void scrolled_sheet_draws_from_its_offsets() {
    SetText(wb(), 1, 3, "7");
    sheet()->ScrollLineDown();  // rows 2 and up leave the window
    const QImage image = Picture();
    // Row 3 now starts at y = 54 - 36 = 18.
    QVERIFY(CountDark(image, QRect(140, 19, 28, 16)) > 3);
    QCOMPARE(Rgb(image, 120, 0), kGrey);  // the line under row 1, now at the top
  }

  // At 13 pixels a point that drops below the digits reads as a comma.
  void a_decimal_point_sits_on_the_digits_baseline_and_a_comma_below_it() {
    const char* texts[] = {"518", "5.18", "5,18", "0.05", "-12.5", "3.14159"};
    for (int r = 0; r < 6; ++r) SetText(wb(), 2, r + 2, texts[r]);
    sheet()->update();
    const QImage image = Picture();
    const qreal dpr = image.devicePixelRatio();
    const QRect numbers(qRound(ColumnLeft(wb(), 2) * dpr), qRound(RowTop(wb(), 2) * dpr),
                        qRound(wb().ColWidths[2] * dpr), qRound(6 * wb().RowHeight * dpr));
    const QImage crop = image.copy(numbers);
    const QString scale = QString::number(qRound(dpr * 100));
    QVERIFY(SavePicture(crop, "sheet_numbers_" + scale + ".png"));
    QVERIFY(SavePicture(crop.scaled(crop.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                        "sheet_numbers_" + scale + "_x4.png"));
    // On the digits' lowest row; at a higher scale a round point may dip
    // into the next device pixel, less than half a pixel of the sheet.
    const int digits = LowestInk(image, wb(), 2, 2);
    const int dip = int(dpr / 2);
    QVERIFY(digits > 0);
    for (int row : {3, 5}) {  // 5.18, 0.05
      QVERIFY2(LowestInk(image, wb(), 2, row) >= digits, texts[row - 2]);
      QVERIFY2(LowestInk(image, wb(), 2, row) <= digits + dip, texts[row - 2]);
    }
    // The comma's tail, light as it is, reaches below them.
    QVERIFY2(LowestInk(image, wb(), 2, 4, 224) > LowestInk(image, wb(), 2, 2, 224), "5,18");
  }

  void nothing_is_drawn_while_another_view_is_shown() {
    SetText(wb(), 1, 1, "5");
    wb().View = ViewMode::Result;
    QImage image(sheet()->size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    sheet()->render(&image);
    QCOMPARE(Rgb(image, 120, 27), 0xFF0000u);
    wb().View = ViewMode::Sheet;
  }
};

QTEST_MAIN(SheetWindowTest)
#include "tst_sheet_window.moc"
