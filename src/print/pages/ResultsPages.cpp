/*
 * Breaks the results text into printed pages and paints them on any paint device. The constructor
 * lays the text out into lines once; Plan then measures the face for a device, wraps the lines to
 * the page width and counts the pages. Paint and FirstLineOfPage read that plan, and before Plan
 * has run the page count is 0, so both return without touching the rows.
 */
#include "print/pages/ResultsPages.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/Cp932.h"
#include "print/pages/ScreenFace.h"

namespace dalvora {
namespace {

QString Text(std::string_view cp932) {
  const std::string utf8 = Cp932ToUtf8(cp932);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The face's proportions, taken once at a large size so that they do not
// depend on the device's rounding: half-width advance and line spacing per em.
struct FaceShape {
  double Advance, Spacing, Ascent;
};

FaceShape Shape() {
  QFont font = ResultsPages::Font();
  font.setPixelSize(1000);
  const QFontMetricsF metrics(font);
  return {metrics.horizontalAdvance(QLatin1Char('x')) / 1000.0, metrics.lineSpacing() / 1000.0,
          metrics.ascent() / 1000.0};
}

}  // namespace

QString ReportName(const std::string& fileName) {
  if (fileName.empty()) return QStringLiteral("新規");
  return QFileInfo(QString::fromLocal8Bit(fileName.data(), static_cast<qsizetype>(fileName.size()))).fileName();
}

ResultsPages::ResultsPages(std::string_view cp932, const QString& name)
    : lines_(LayOutReport(cp932)), name_(name) {}

// An empty substitute list means the face has not been mapped yet, so the mapping is installed
// before the first font is built.
QFont ResultsPages::Font(double pointSize) {
  // The desktop maps the face at its start; dalvora-batch comes here first.
  if (QFont::substitutes(QStringLiteral("ＭＳ明朝")).isEmpty()) InstallScreenFace();
  QFont font(QStringLiteral("ＭＳ明朝"));
  font.setPointSizeF(pointSize);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::Serif);
  // Kerning would move glyphs off the columns the cells are placed at.
  font.setKerning(false);
  return font;
}

void ResultsPages::Plan(const QPaintDevice& device, QSize page) {
  page_ = page;
  dpi_ = std::max(1, device.logicalDpiY());
  const FaceShape shape = Shape();
  const double em = kPointSize * dpi_ / 72.0;
  const double hundredth = dpi_ / 100.0;
  // The pitch is rounded up to whole hundredths of an inch. With a spacing of 1.0 em at 600 dpi,
  // em is 83.33 and a hundredth is 6, so 13.89 becomes 14 and the pitch 84; at 300 dpi it is 42,
  // the same 0.14 inch. The small subtraction keeps an exact multiple from rounding up a step.
  lineHeight_ = std::ceil(shape.Spacing * em / hundredth - 1e-6) * hundredth;
  // The em was sized with the vertical resolution; this converts it for devices whose horizontal
  // resolution differs.
  columnWidth_ = shape.Advance * em * device.logicalDpiX() / dpi_;
  footerHeight_ = 2 * lineHeight_;
  columns_ = std::max(1, static_cast<int>(std::floor(page.width() / columnWidth_ + 1e-6)));
  // The footer band is taken off first, so rows never run into it. At least one row per page also
  // keeps the divisions below valid on a tiny page.
  linesPerPage_ = std::max(1, static_cast<int>(std::floor((page.height() - footerHeight_) / lineHeight_ + 1e-6)));
  rows_.clear();
  // One line may give several rows; each keeps the index of its source line for FirstLineOfPage.
  for (size_t i = 0; i < lines_.size(); ++i)
    for (ReportLine& row : WrapLine(lines_[i], columns_, true)) rows_.push_back({static_cast<int>(i), std::move(row)});
  const int rows = static_cast<int>(rows_.size());
  // Rounds up: 100 rows at 40 per page make 3 pages, and no rows make none.
  pageCount_ = rows / linesPerPage_ + (rows % linesPerPage_ != 0 ? 1 : 0);
}

int ResultsPages::FirstLineOfPage(int page) const {
  if (page < 1 || page > pageCount_) return 0;
  // If a wrapped line runs over the page break, this gives the number of that same line again.
  return rows_[static_cast<size_t>((page - 1) * linesPerPage_)].Line + 1;
}

QString ResultsPages::Footer(int page) const {
  return QStringLiteral("%1 — %2 / %3").arg(name_).arg(page).arg(pageCount_);
}

void ResultsPages::Paint(QPainter& painter, int page) const {
  if (page < 1 || page > pageCount_) return;
  const FaceShape shape = Shape();
  const double ascent = shape.Ascent * kPointSize * dpi_ / 72.0;
  painter.save();
  painter.setPen(Qt::black);
  painter.setFont(Font());
  const size_t first = static_cast<size_t>((page - 1) * linesPerPage_);
  const size_t end = std::min(rows_.size(), first + static_cast<size_t>(linesPerPage_));
  for (size_t r = first; r < end; ++r) {
    // Computed from the row index rather than summed up, so rounding does not build up down the
    // page.
    const double baseline = static_cast<double>(r - first) * lineHeight_ + ascent;
    // Each cell is placed by its own column, so the drawn width of one text cannot shift the next.
    for (const ReportCell& cell : rows_[r].Cells.Cells)
      if (!cell.Text.empty()) painter.drawText(QPointF(cell.Column * columnWidth_, baseline), Text(cell.Text));
  }
  painter.setFont(Font(kFooterPointSize));
  const QRectF foot(0, page_.height() - footerHeight_, page_.width(), footerHeight_);
  painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom, Footer(page));
  painter.restore();
}

}  // namespace dalvora
