/*
 * Draws the two-factor design as a grid and turns clicks on it into edits of the workbook.
 * Painting, tooltips and clicks read the cell contents from the workbook each time, so no copy can
 * go stale here. A left click goes through ClickAt to NameLevel for a header or ChooseColumn for
 * an inner cell; both run a modal dialog, write only on acceptance, then redraw and emit Edited.
 * Index 0 stands for a header, and a margin one cell wide and one cell high stays free left of and
 * above the grid.
 */
#include "ui/DataSetWindow.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cstring>
#include <string>

#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Workbook.h"
#include "ui/DataSetDialog.h"
#include "ui/DataSetWindowCellText.h"
#include "ui/DataSetWindowNameInput.h"
#include "ui/UiText.h"

namespace dalvora {
namespace {

constexpr int W = DataSetWindow::kCellWidth;
constexpr int H = DataSetWindow::kCellHeight;
constexpr int kInset = 5;  // margin between a cell's edge and its text

// A level name field, read no further than its size even if unterminated.
QString LevelName(const char (&field)[Workbook::kNameSize]) {
  return FromCp932(std::string_view(field, strnlen(field, sizeof field)));
}

// Text wraps inside the cell whose top left corner is (x, y), kept off its
// lines; a text longer than the cell holds is drawn smaller or elided.
void DrawWrapped(QPainter& painter, int x, int y, const QString& text) {
  DataSetWindowCellText::Draw(painter, QRect(x + kInset, y + kInset, W - 2 * kInset, H - 2 * kInset), text);
}

constexpr int kGridFontPixels = 12;

}  // namespace

// Both references are kept, so the workbook and the host must outlive the window. The dialog is
// made once as a child and refilled at each use.
DataSetWindow::DataSetWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host), columnChoice_(new DataSetDialog(this)) {}

void DataSetWindow::RedrawGrid() { update(); }

void DataSetWindow::PaintTo(QPainter& painter, const QSize& size) {
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);

  // Header bands, the grid lines and a raised edge inside each header cell.
  const QColor grey(192, 192, 192);
  // A QRect made from two points includes both corners, hence the - 1: the top band ends at 7 * 85
  // - 1 = 594, just short of the last grid line at 595.
  painter.fillRect(QRect(QPoint(W, H), QPoint(7 * W - 1, 2 * H - 1)), grey);
  painter.fillRect(QRect(QPoint(W, H), QPoint(2 * W - 1, 7 * H - 1)), grey);
  painter.setPen(Qt::black);
  for (int i = 1; i <= 7; ++i) {
    painter.drawLine(i * W, H, i * W, 7 * H);
    painter.drawLine(W, i * H, 7 * W, i * H);
  }
  painter.setPen(Qt::white);
  // Here i = 0 is the corner cell, so the loop down the left column can start at 1.
  for (int i = 0; i <= 5; ++i) {
    const int left = (i + 1) * W + 1;
    painter.drawLine(left, 2 * H - 1, left, H + 1);
    painter.drawLine(left, H + 1, (i + 2) * W - 1, H + 1);
  }
  for (int k = 1; k <= 5; ++k) {
    const int top = (k + 1) * H + 1;
    painter.drawLine(W + 1, (k + 2) * H - 1, W + 1, top);
    painter.drawLine(W + 1, top, 2 * W - 1, top);
  }

  const QFont font = MinchoFont(kGridFontPixels);
  // DrawWrapped starts from the painter's font, so this must come before any cell is drawn.
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);

  for (int a = 1; a <= Workbook::kLevels; ++a)
    for (int k = 1; k <= Workbook::kLevels; ++k) {
      const int col = wb_.TwoFactorGrid[a - 1][k - 1];
      // A value outside 1 to kLastCol, such as 0 for no choice, leaves the cell blank and is never
      // used to index Columns.
      if (col < 1 || col > Workbook::kLastCol) continue;
      DrawWrapped(painter, (a + 1) * W, (k + 1) * H,
                  QStringLiteral("第%1列：\n").arg(col) + FromCp932(wb_.Columns[col].CellText(0)));
    }

  const QFontMetrics fm(font, painter.device());
  const int lineHeight = fm.height();
  const int textWidth = qMax(size.width(), 7 * W);
  painter.drawText(
      QRect(W / 2, (H / 2 - lineHeight) / 2, textWidth, lineHeight),
      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
      QStringLiteral("２因子のデータ設定：データ設定したいセルをクリックしてください..."));
  painter.drawText(QRect(W / 2, H / 2, textWidth, lineHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QStringLiteral("Delete：データ設定初期化"));
  for (int a = 1; a <= Workbook::kLevels; ++a)
    DrawWrapped(painter, (a + 1) * W, H,
                QStringLiteral("A-%1\n").arg(a) + LevelName(wb_.FactorANames[a - 1]));
  for (int k = 1; k <= Workbook::kLevels; ++k)
    DrawWrapped(painter, W, (k + 1) * H,
                QStringLiteral("B-%1\n").arg(k) + LevelName(wb_.FactorBNames[k - 1]));
  painter.restore();
}

// Builds the same strings as PaintTo. The two must change together, or CutText would measure and
// show a text other than the painted one. The range test comes first because the names and the
// grid are indexed with a - 1 and k - 1.
QString DataSetWindow::CellText(int a, int k) const {
  if (a < 0 || k < 0 || a > Workbook::kLevels || k > Workbook::kLevels || (a == 0 && k == 0)) return QString();
  if (k == 0) return QStringLiteral("A-%1\n").arg(a) + LevelName(wb_.FactorANames[a - 1]);
  if (a == 0) return QStringLiteral("B-%1\n").arg(k) + LevelName(wb_.FactorBNames[k - 1]);
  const int col = wb_.TwoFactorGrid[a - 1][k - 1];
  if (col < 1 || col > Workbook::kLastCol) return QString();
  return QStringLiteral("第%1列：\n").arg(col) + FromCp932(wb_.Columns[col].CellText(0));
}

// Must match the rectangle DrawWrapped uses, since CutText judges the fit by it. For a = 1, k = 1
// it starts at (175, 101) and measures 75 x 38.
QRect DataSetWindow::CellTextRect(int a, int k) {
  return QRect((a + 1) * W + kInset, (k + 1) * H + kInset, W - 2 * kInset, H - 2 * kInset);
}

QString DataSetWindow::CutText(const QPoint& at) const {
  if (at.x() < W || at.y() < H) return QString();
  // For the point (200, 110), 200 / 85 = 2 gives a = 1 and 110 / 48 = 2 gives k = 1.
  const int a = at.x() / W - 1;
  const int k = at.y() / H - 1;
  const QString text = CellText(a, k);
  if (text.isEmpty()) return QString();
  if (DataSetWindowCellText::Fits(MinchoFont(kGridFontPixels), this, CellTextRect(a, k), text))
    return QString();
  return text;
}

bool DataSetWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = CutText(help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
      // An ignored help event can go on to the parent widget.
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void DataSetWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

void DataSetWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (width() > 10) RedrawGrid();
}

void DataSetWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  ClickAt(p.x(), p.y());
}

void DataSetWindow::ClickAt(int x, int y) {
  // Floor division, so that a point left of or above the window is outside too.
  const int a = (x < 0 ? -1 : x / W) - 1;
  const int k = (y < 0 ? -1 : y / H) - 1;
  // x from 85 to 169 gives a = 0, the header column; x = 84 gives -1 and x = 595 gives 6, both
  // outside.
  if (a < 0 || k < 0 || a > 5 || k > 5) {
    host_.Tell("セルをクリックしてください。");
    return;
  }
  // The corner belongs to neither factor, so a click there does nothing.
  if (a == 0 && k == 0) return;
  if (a == 0) {
    NameLevel(wb_.FactorBNames[k - 1]);
  } else if (k == 0) {
    NameLevel(wb_.FactorANames[a - 1]);
  } else {
    ChooseColumn(a, k);
  }
}

// Renaming a level is not counted as a change of the workbook.
void DataSetWindow::NameLevel(char (&name)[Workbook::kNameSize]) {
  DataSetWindowNameInput input(this, QStringLiteral("ラベル名の設定"),
                               QStringLiteral("ラベル名を入力してください"), LevelName(name));
  if (input.exec() != QDialog::Accepted) return;
  const std::string bytes = Utf8ToCp932(input.Text().toStdString());
  // The copy stops at 19 bytes, so the terminator lands at name[19] at the latest, inside the
  // field. Bytes after it keep their old values; LevelName stops at the first zero and does not
  // read them.
  const size_t n = std::min<size_t>(bytes.size(), DataSetWindowNameInput::kMaxBytes);
  {
    EditScope edit(wb_, EditKind::LevelName);
    std::memcpy(name, bytes.data(), n);
    name[n] = '\0';
  }
  RedrawGrid();
  emit Edited();
}

void DataSetWindow::ChooseColumn(int a, int k) {
  // A reference into the workbook, so the assignment below stores the choice directly.
  int& cell = wb_.TwoFactorGrid[a - 1][k - 1];
  columnChoice_->Fill(wb_, cell);
  if (columnChoice_->exec() != QDialog::Accepted) return;
  {
    // The scope opens before the first change and closes before the redraw and the signal.
    // Accepting the column already set still marks the workbook as modified.
    EditScope edit(wb_, EditKind::TwoFactorColumn);
    wb_.Modified = true;
    cell = columnChoice_->Chosen();
  }
  RedrawGrid();
  emit Edited();
}

}  // namespace dalvora
