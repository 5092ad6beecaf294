#include "graphs/figure/FigurePainter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "graphs/layout/GroupGraphLayout.h"

namespace dalvora {

namespace {

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QString FaceFamily(int face) {
  // The proportional faces set Latin letters and digits as a paper does; the
  // fixed-pitch ones of the same family stand in where only they are
  // installed, and Mincho (which the program needs anyway) where Gothic is not.
  const QStringList gothic = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
  const QStringList mincho = {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
  for (const QString& family : face == FigureSettings::Gothic ? gothic + mincho : mincho)
    if (QFontDatabase::hasFamily(family)) return family;
  return mincho.last();
}

}  // namespace

QFont FigureFont(const FigureSettings& settings, double dpi) {
  QFont font(FaceFamily(settings.FontFace));
  // In pixels of the device, so that SVG, PDF and images measure alike.
  font.setPixelSize(std::max(1, qRound(settings.FontPt * dpi / 72.0)));
  font.setWeight(QFont::Normal);
  return font;
}

FigurePainter::FigurePainter(const FigurePlan& plan, const FigureSettings& settings, QSizeF size, double dpi)
    : plan_(plan), settings_(settings), size_(size), dpi_(dpi) {}

namespace {

// A position far outside the figure (or none, for a plan whose range has no
// width) is held to a finite one: no inf or nan reaches a file.
double Held(double position) {
  if (std::isnan(position)) return 0.0;
  return std::clamp(position, -1e6, 1e6);
}

}  // namespace

double FigurePainter::MapX(double x, const QRectF& plot) const {
  return Held(plot.left() + (x / 2 - plan_.X.Lo / 2) / (plan_.X.Hi / 2 - plan_.X.Lo / 2) * plot.width());
}

double FigurePainter::MapY(double y, const QRectF& plot) const {
  return Held(plot.bottom() - (y / 2 - plan_.Y.Lo / 2) / (plan_.Y.Hi / 2 - plan_.Y.Lo / 2) * plot.height());
}

double FigurePainter::LegendWidth(QPainter& painter) const {
  if (!plan_.Legend) return 0.0;
  const QFontMetricsF fm(painter.font(), painter.device());
  double widest = 0.0;
  for (const FigureSeries& s : plan_.Series) widest = std::max(widest, fm.horizontalAdvance(Text(s.Name)));
  return Mm(4) + Mm(2.4) + Mm(1.5) + widest;
}

QRectF FigurePainter::PlotArea(QPainter& painter) const {
  painter.setFont(FigureFont(settings_, dpi_));
  const QFontMetricsF fm(painter.font(), painter.device());
  const double pad = Mm(2), tick = Mm(1.5), gap = Mm(1), line = fm.height();
  double numbers = 0.0;
  for (const std::string& t : plan_.Y.TickTexts) numbers = std::max(numbers, fm.horizontalAdvance(Text(t)));
  const double left = pad + (plan_.Y.Title.empty() ? 0.0 : line + gap) + numbers + gap + tick;
  const double bottom = pad + (plan_.X.Title.empty() ? 0.0 : line + gap) + line + gap + tick;
  const double lastHalf = plan_.X.TickTexts.empty() ? 0.0 : fm.horizontalAdvance(Text(plan_.X.TickTexts.back())) / 2;
  const double right = pad + std::max(lastHalf, Mm(1)) + LegendWidth(painter);
  const double top = pad + line / 2;
  return QRectF(left, top, std::max(1.0, size_.width() - left - right), std::max(1.0, size_.height() - top - bottom));
}

void FigurePainter::Paint(QPainter& painter, bool whiteBackground) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (whiteBackground) painter.fillRect(QRectF(QPointF(0, 0), size_), Qt::white);
  const QRectF plot = PlotArea(painter);
  switch (plan_.Kind) {
    case FigureKind::Scatter: DrawScatter(painter, plot); break;
    case FigureKind::Histogram: DrawBars(painter, plot); break;
    case FigureKind::Groups: DrawGroups(painter, plot); break;
  }
  DrawAxes(painter, plot);
  if (plan_.Legend) DrawLegend(painter, plot);
  if (!plan_.Box.empty()) DrawBox(painter, plot);
  painter.restore();
}

void FigurePainter::DrawAxes(QPainter& painter, const QRectF& plot) const {
  const QFontMetricsF fm(painter.font(), painter.device());
  const double pad = Mm(2), tick = Mm(1.5), gap = Mm(1);
  QPen pen(Qt::black, Mm(0.25), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF({plot.topLeft(), plot.bottomLeft(), plot.bottomRight()}));

  // Along the bottom: every tick, and its number or name where there is room
  // for it; crowded numbers (a histogram's ten boundaries) are written at
  // every other tick.
  const auto& xs = plan_.X.Ticks;
  double widest = 0.0, spacing = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < xs.size(); ++i) {
    if (i < plan_.X.TickTexts.size()) widest = std::max(widest, fm.horizontalAdvance(Text(plan_.X.TickTexts[i])));
    if (i > 0) spacing = std::min(spacing, MapX(xs[i], plot) - MapX(xs[i - 1], plot));
  }
  const size_t every = widest + gap > spacing ? 2 : 1;
  const double numberBaseline = plot.bottom() + tick + gap + fm.ascent();
  for (size_t i = 0; i < xs.size(); ++i) {
    const double x = MapX(xs[i], plot);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
    if (i % every != 0 || i >= plan_.X.TickTexts.size()) continue;
    const QString text = Text(plan_.X.TickTexts[i]);
    painter.drawText(QPointF(x - fm.horizontalAdvance(text) / 2, numberBaseline), text);
  }
  // Up the side likewise, when a small figure has no height for every number.
  const auto& ys = plan_.Y.Ticks;
  const double rise = ys.size() > 1 ? std::fabs(MapY(ys[0], plot) - MapY(ys[1], plot)) : plot.height();
  const size_t everyY = fm.height() > rise ? 2 : 1;
  for (size_t i = 0; i < ys.size(); ++i) {
    const double y = MapY(ys[i], plot);
    painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
    if (i % everyY != 0 || i >= plan_.Y.TickTexts.size()) continue;
    const QString text = Text(plan_.Y.TickTexts[i]);
    painter.drawText(QPointF(plot.left() - tick - gap - fm.horizontalAdvance(text), y + (fm.ascent() - fm.descent()) / 2),
                     text);
  }

  if (!plan_.X.Title.empty()) {
    const QString title = Text(plan_.X.Title);
    painter.drawText(QPointF(plot.center().x() - fm.horizontalAdvance(title) / 2,
                             numberBaseline + fm.descent() + gap + fm.ascent()),
                     title);
  }
  if (!plan_.Y.Title.empty()) {
    const QString title = Text(plan_.Y.Title);
    painter.save();
    painter.translate(pad + fm.ascent(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QPointF(-fm.horizontalAdvance(title) / 2, 0), title);
    painter.restore();
  }
}

void FigurePainter::DrawScatter(QPainter& painter, const QRectF& plot) const {
  painter.setPen(QPen(Qt::black, Mm(0.35), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  for (const auto& piece : plan_.Curve) {
    QPolygonF line;
    for (const FigurePoint& p : piece) line << QPointF(MapX(p.X, plot), MapY(p.Y, plot));
    painter.drawPolyline(line);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const double r = Mm(0.75);
  for (const FigurePoint& p : plan_.Points) painter.drawEllipse(QPointF(MapX(p.X, plot), MapY(p.Y, plot)), r, r);
}

void FigurePainter::DrawBars(QPainter& painter, const QRectF& plot) const {
  painter.setPen(QPen(Qt::black, Mm(0.2), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(QColor(80, 120, 210));
  for (const FigureBar& b : plan_.Bars) {
    const double left = MapX(b.Left, plot), right = MapX(b.Right, plot), top = MapY(b.Count, plot);
    painter.drawRect(QRectF(QPointF(left, top), QPointF(right, plot.bottom())));
  }
}

void FigurePainter::DrawMark(QPainter& painter, int series, QPointF c, double half) const {
  const GroupStroke mark = SeriesMark(series, {});
  const QColor fill = mark.Fill == MarkFill::Black  ? QColor(0, 0, 0)
                      : mark.Fill == MarkFill::Grey ? QColor(128, 128, 128)
                                                    : QColor(255, 255, 255);
  painter.setPen(QPen(Qt::black, Mm(0.25)));
  painter.setBrush(fill);
  if (mark.Type == GroupStroke::Circle) painter.drawEllipse(c, half, half);
  else painter.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
}

void FigurePainter::DrawGroups(QPainter& painter, const QRectF& plot) const {
  const double cap = Mm(1.2);
  painter.setPen(QPen(Qt::black, Mm(0.3), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  for (const FigureSeries& s : plan_.Series) {
    QPolygonF joining;
    for (const FigureMean& m : s.Means) joining << QPointF(MapX(m.X, plot), MapY(m.Mean, plot));
    painter.drawPolyline(joining);
    for (const FigureMean& m : s.Means) {
      const double x = MapX(m.X, plot), hi = MapY(m.Mean + m.Sd, plot), lo = MapY(m.Mean - m.Sd, plot);
      painter.drawLine(QPointF(x, hi), QPointF(x, lo));
      painter.drawLine(QPointF(x - cap, hi), QPointF(x + cap, hi));
      painter.drawLine(QPointF(x - cap, lo), QPointF(x + cap, lo));
    }
  }
  for (size_t j = 0; j < plan_.Series.size(); ++j)
    for (const FigureMean& m : plan_.Series[j].Means)
      DrawMark(painter, static_cast<int>(j), QPointF(MapX(m.X, plot), MapY(m.Mean, plot)), Mm(1.1));
}

void FigurePainter::DrawLegend(QPainter& painter, const QRectF& plot) const {
  const QFontMetricsF fm(painter.font(), painter.device());
  const double left = plot.right() + Mm(4), line = fm.height() * 1.3;
  for (size_t j = 0; j < plan_.Series.size(); ++j) {
    const double middle = plot.top() + line / 2 + j * line;
    DrawMark(painter, static_cast<int>(j), QPointF(left + Mm(1.2), middle), Mm(1.1));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left + Mm(2.4) + Mm(1.5), middle + (fm.ascent() - fm.descent()) / 2),
                     Text(plan_.Series[j].Name));
  }
}

void FigurePainter::DrawBox(QPainter& painter, const QRectF& plot) const {
  const QFontMetricsF fm(painter.font(), painter.device());
  const double padX = Mm(1.5), padY = Mm(1), inset = Mm(2);
  double widest = 0.0;
  for (const std::string& line : plan_.Box) widest = std::max(widest, fm.horizontalAdvance(Text(line)));
  const QSizeF box(widest + 2 * padX, plan_.Box.size() * fm.height() + 2 * padY);
  const QRectF inner = plot.adjusted(inset, inset, -inset, -inset);
  // The corner that hides the fewest dots and curve points, top left first.
  const QPointF corners[] = {inner.topLeft(), QPointF(inner.right() - box.width(), inner.top()),
                             QPointF(inner.right() - box.width(), inner.bottom() - box.height()),
                             QPointF(inner.left(), inner.bottom() - box.height())};
  QRectF best;
  int fewest = std::numeric_limits<int>::max();
  for (const QPointF& corner : corners) {
    const QRectF candidate(corner, box);
    int hidden = 0;
    for (const FigurePoint& p : plan_.Points) hidden += candidate.contains(MapX(p.X, plot), MapY(p.Y, plot)) ? 3 : 0;
    for (const auto& piece : plan_.Curve)
      for (const FigurePoint& p : piece) hidden += candidate.contains(MapX(p.X, plot), MapY(p.Y, plot)) ? 1 : 0;
    if (hidden < fewest) {
      fewest = hidden;
      best = candidate;
    }
  }
  painter.setPen(QPen(Qt::black, Mm(0.2)));
  painter.setBrush(Qt::white);
  painter.drawRect(best);
  painter.setPen(Qt::black);
  for (size_t i = 0; i < plan_.Box.size(); ++i)
    painter.drawText(QPointF(best.left() + padX, best.top() + padY + fm.ascent() + i * fm.height()), Text(plan_.Box[i]));
}

}  // namespace dalvora
