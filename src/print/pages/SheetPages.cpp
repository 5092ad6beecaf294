#include "print/pages/SheetPages.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include <cstring>

#include "model/Cp932.h"
#include "model/Workbook.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/ScreenFace.h"

namespace dalvora {

namespace {

// Bytes to drop at the front so that at most `keep` bytes remain, without
// starting in the middle of a double-byte character.
int FrontCut(const char* text, int length, int keep) {
  int drop = std::max(0, length - std::max(0, keep));
  int i = 0;
  while (i < drop) i += IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length ? 2 : 1;
  return std::min(i, length);
}

}  // namespace

std::string ShownCellText(const char* text, int columnWidth, int averageCharWidth) {
  const int n = static_cast<int>(std::strlen(text));
  const int room = columnWidth / std::max(1, averageCharWidth) - n;
  if (room >= 2) return std::string(text, static_cast<size_t>(n));
  const int cut = FrontCut(text, n, n - (2 - room));
  return std::string(text + cut, static_cast<size_t>(n - cut));
}
namespace {
// The sheet on the screen is drawn at 96 pixels an inch.
constexpr double kScreenDpi = 96;
}  // namespace

SheetPages::SheetPages(const Workbook& wb, const QString& name) : wb_(wb), name_(name) {
  for (int c = 0; c <= Workbook::kLastCol; ++c)
    for (int r = 0; r <= Workbook::kLastRow; ++r)
      if (wb.Columns[c].HasText(r)) {
        lastCol_ = std::max(lastCol_, c);
        lastRow_ = std::max(lastRow_, r);
      }
}

int SheetPages::Width(int c1, int c2) const {
  int w = 0;
  for (int c = c1; c <= c2; ++c) w += wb_.ColWidths[c];
  return w;
}

void SheetPages::Plan(const QPaintDevice& device, QSize page) {
  page_ = page;
  dpi_ = std::max(1, device.logicalDpiY());
  pages_.clear();
  // The footer band: two lines of the footer's face.
  footer_ = 2 * ResultsPages::kPointSize * dpi_ / 72.0;
  const double natural = dpi_ / kScreenDpi;
  const double smallest = kMinPointSize * dpi_ / 72.0 / kTextPixels;
  if (lastCol_ < 0) {
    scale_ = natural;
    pages_.push_back({1, 0, 1, 0});  // an empty sheet: one blank page
    return;
  }
  const double usedW = Width(0, lastCol_), usedH = (lastRow_ + 1) * wb_.RowHeight;
  const double fit = std::min(page.width() / usedW, (page.height() - footer_) / usedH);
  if (fit >= smallest) {
    // One page: the screen's size where it fits, smaller down to 8 pt.
    scale_ = std::min(natural, fit);
    pages_.push_back({1, lastCol_, 1, lastRow_});
    return;
  }
  // Several pages at 8 pt, each with the label column and the label row.
  scale_ = smallest;
  const double roomW = page.width() / scale_ - wb_.ColWidths[0];
  const double roomH = (page.height() - footer_) / scale_ - wb_.RowHeight;
  const int rowsPerPage = std::max(1, static_cast<int>(roomH / wb_.RowHeight));
  std::vector<std::pair<int, int>> bands;
  for (int c = 1; c <= lastCol_;) {
    int end = c;
    while (end + 1 <= lastCol_ && Width(c, end + 1) <= roomW) ++end;
    bands.push_back({c, end});
    c = end + 1;
  }
  if (bands.empty()) bands.push_back({1, 0});  // labels only
  // Down the rows first, then across, as a stack of pages is read.
  for (const auto& [c1, c2] : bands)
    for (int r = 1; r <= std::max(1, lastRow_); r += rowsPerPage)
      pages_.push_back({c1, c2, r, std::min(lastRow_, r + rowsPerPage - 1)});
}

void SheetPages::Paint(QPainter& painter, int page) const {
  if (page < 1 || page > PageCount()) return;
  const Page& p = pages_[static_cast<size_t>(page - 1)];
  painter.save();
  painter.setPen(Qt::black);
  if (PageCount() > 1) {
    painter.setFont(ResultsPages::Font(ResultsPages::kFooterPointSize));
    painter.drawText(QRectF(0, page_.height() - footer_, page_.width(), footer_), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1 — %2 / %3").arg(name_).arg(page).arg(PageCount()));
  }
  painter.scale(scale_, scale_);
  const QFont font = MinchoFont(kTextPixels);
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  const int a = std::max(1, metrics.averageCharWidth());
  const int h = wb_.RowHeight;
  const int t = metrics.height();
  // The label column, then the page's columns, from the left edge.
  std::vector<int> columns = {0};
  for (int c = p.FirstCol; c <= p.LastCol; ++c) columns.push_back(c);
  std::vector<int> rows = {0};
  for (int r = p.FirstRow; r <= p.LastRow; ++r) rows.push_back(r);
  int x = 0;
  for (int c : columns) {
    const int right = x + wb_.ColWidths[c];
    for (size_t k = 0; k < rows.size(); ++k) {
      const int r = rows[k];
      if (!wb_.Columns[c].HasText(r)) continue;
      const QString shown = QString::fromStdString(
          Cp932ToUtf8(ShownCellText(wb_.Columns[c].CellText(r), wb_.ColWidths[c], a)));
      const int top = static_cast<int>(k) * h + (h - t) / 2;
      painter.drawText(right - 2 - metrics.horizontalAdvance(shown), top + metrics.ascent(), shown);
    }
    x = right;
  }
  painter.restore();
}

}  // namespace dalvora
