// The corner and both headers: clicks, the border drag and the auto-fits.
#include <QtTest>

#include "UiTestSupport.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/ColWindow.h"
#include "ui/RowWindow.h"
#include "ui/SheetGeometry.h"
#include "ui/SheetWindow.h"
#include "ui/ZeroWindow.h"

using namespace dalvora;
using namespace dalvora::uitest;

class HeadersTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<BackWindow> back_;
  Workbook& wb() { return back_->Book(); }
  QRect Selection() {
    return QRect(QPoint(wb().CurrentCol, wb().CurrentRow), QPoint(wb().SelEndCol, wb().SelEndRow));
  }

 private slots:
  void initTestCase() { SetUpProgramFonts(); }
  void init() {
    back_ = std::make_unique<BackWindow>();
    back_->resize(900, 600);
    back_->show();
    QVERIFY(QTest::qWaitForWindowExposed(back_.get()));
  }
  void cleanup() { back_.reset(); }

  void headers_sit_around_the_sheet() {
    QCOMPARE(back_->Corner()->geometry(), QRect(0, 18, 42, 18));
    QCOMPARE(back_->ColumnHeader()->geometry(), QRect(42, 18, 900 - 42, 18));
    QCOMPARE(back_->RowHeader()->geometry(), QRect(0, 36, 42, 600 - 36));
    QCOMPARE(back_->Sheet()->geometry(), QRect(42, 36, 900 - 42, 600 - 36));
    const QImage corner = back_->Corner()->grab().toImage();
    QCOMPARE(Rgb(corner, 0, 9), 0xFFFFFFu);   // white on the left: raised
    QCOMPARE(Rgb(corner, 41, 9), 0x808080u);  // grey on the right
  }

  void corner_click_selects_everything_and_scrolls_home() {
    wb().ScrollX = 85;
    wb().ScrollY = 72;
    QTest::mouseClick(back_->Corner(), Qt::LeftButton, {}, QPoint(20, 9));
    QCOMPARE(Selection(), QRect(QPoint(0, 0), QPoint(30, 300)));
    QCOMPARE(wb().ScrollX, 0);
    QCOMPARE(wb().ScrollY, 0);
    QVERIFY(!wb().Modified);
  }

  void column_and_row_clicks_select_a_whole_column_or_row() {
    wb().ScrollX = 85;
    wb().ScrollY = 72;
    // Column 5 after scrolling one column: its middle lies at 85*5 + 42 - 85.
    QTest::mouseClick(back_->ColumnHeader(), Qt::LeftButton, {}, QPoint(ColumnLeft(wb(), 5) + 40, 9));
    QCOMPARE(Selection(), QRect(QPoint(5, 0), QPoint(5, 300)));
    QCOMPARE(wb().ScrollY, 0);
    QCOMPARE(wb().ScrollX, 85);
    QTest::mouseClick(back_->RowHeader(), Qt::LeftButton, {}, QPoint(20, 7 * 18 + 9));
    QCOMPARE(Selection(), QRect(QPoint(0, 7), QPoint(30, 7)));
    QCOMPARE(wb().ScrollX, 0);
    // Below row 300 counts as row 300.
    wb().ScrollY = 300 * 18;
    QTest::mouseClick(back_->RowHeader(), Qt::LeftButton, {}, QPoint(20, 500));
    QCOMPARE(wb().CurrentRow, 300);
  }

  void border_drag_resizes_with_the_sheet_redrawn_on_release() {
    ColWindow* header = back_->ColumnHeader();
    const int border = ColumnRight(wb(), 2);
    QCOMPARE(header->BorderAt(border - 3), 2);
    QCOMPARE(header->BorderAt(border + 3), 2);
    QCOMPARE(header->BorderAt(3), -999);  // the label column's left edge is no border
    QCOMPARE(header->BorderAt(border - 20), -999);

    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(border - 3, 9));
    QVERIFY(header->Dragging());
    QVERIFY(wb().Modified);
    QCOMPARE(header->cursor().shape(), Qt::SizeHorCursor);
    // The width follows the pointer: x minus the column's left edge.
    QTest::mouseMove(header, QPoint(border + 37, 9));
    QCOMPARE(wb().ColWidths[2], 85 + 37);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(border + 40, 9));
    QVERIFY(!header->Dragging());
    QCOMPARE(wb().ColWidths[2], 125);
    QCOMPARE(Selection(), QRect(QPoint(1, 1), QPoint(1, 1)));  // a border press selects nothing

    // Past the column's left edge the width stops at 25.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(ColumnRight(wb(), 2) - 2, 9));
    QTest::mouseMove(header, QPoint(ColumnLeft(wb(), 2) - 30, 9));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(ColumnLeft(wb(), 2) - 30, 9));
    QCOMPARE(wb().ColWidths[2], 25);
  }

  void double_clicks_fit_one_column_or_all() {
    wb().Columns[1].SetText(3, "1234");
    wb().Columns[2].SetText(0, "x");
    wb().ColWidths[3] = 200;
    // A double-click arrives as press, release, double-click, release.
    const QPoint onBorder(ColumnRight(wb(), 1) - 2, 9);
    QTest::mouseClick(back_->ColumnHeader(), Qt::LeftButton, {}, onBorder);
    QTest::mouseDClick(back_->ColumnHeader(), Qt::LeftButton, {}, onBorder);
    QCOMPARE(wb().ColWidths[1], 42);  // (4 + 1) x 8.5
    QCOMPARE(wb().ColWidths[2], 85);
    QVERIFY(wb().Modified);  // through the press before the double-click
    wb().Modified = false;
    QTest::mouseClick(back_->Corner(), Qt::LeftButton, {}, QPoint(20, 9));
    QTest::mouseDClick(back_->Corner(), Qt::LeftButton, {}, QPoint(20, 9));
    QCOMPARE(wb().ColWidths[2], 25);  // 17 raised to the minimum
    QCOMPARE(wb().ColWidths[3], 85);  // empty
    QCOMPARE(wb().ColWidths[1], 42);
    QVERIFY(wb().Modified);
  }

  void row_header_shows_the_label_only_when_not_scrolled() {
    const QImage top = back_->RowHeader()->grab().toImage();
    QVERIFY(SavePicture(top, "row_header_top.png"));
    QVERIFY(CountDark(top, QRect(2, 2, 38, 14)) > 5);  // "ﾗﾍﾞﾙ" in the first row
    back_->Sheet()->ScrollLineDown();
    const QImage scrolled = back_->RowHeader()->grab().toImage();
    // Row 3 is at the top now, its number centred in 42 pixels.
    QVERIFY(CountDark(scrolled, QRect(2, 2, 38, 14)) > 2);
    QVERIFY(CountDark(scrolled, QRect(2, 2, 12, 14)) == 0);
  }
};

QTEST_MAIN(HeadersTest)
#include "tst_headers.moc"
