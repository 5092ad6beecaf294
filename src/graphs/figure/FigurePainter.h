// Paints a figure plan on any QPainter: SVG, PDF or an image alike.
#pragma once
#include <QFont>
#include <QRectF>
#include <QSizeF>

#include "graphs/layout/FigurePlan.h"

class QPainter;

namespace dalvora {

// The face the settings name, in points at the device's dots per inch.
QFont FigureFont(const FigureSettings& settings, double dpi);

class FigurePainter {
 public:
  // size is the device's drawing area in its pixels, dpi its resolution.
  FigurePainter(const FigurePlan& plan, const FigureSettings& settings, QSizeF size, double dpi);
  // White under everything for an image; SVG and PDF stay transparent.
  void Paint(QPainter& painter, bool whiteBackground) const;
  QRectF PlotArea(QPainter& painter) const;

 private:
  double Mm(double mm) const { return mm * dpi_ / 25.4; }
  double MapX(double x, const QRectF& plot) const;
  double MapY(double y, const QRectF& plot) const;
  double LegendWidth(QPainter& painter) const;
  void DrawAxes(QPainter& painter, const QRectF& plot) const;
  void DrawScatter(QPainter& painter, const QRectF& plot) const;
  void DrawBars(QPainter& painter, const QRectF& plot) const;
  void DrawGroups(QPainter& painter, const QRectF& plot) const;
  void DrawMark(QPainter& painter, int series, QPointF centre, double half) const;
  void DrawLegend(QPainter& painter, const QRectF& plot) const;
  void DrawBox(QPainter& painter, const QRectF& plot) const;

  const FigurePlan& plan_;
  FigureSettings settings_;
  QSizeF size_;
  double dpi_;
};

}  // namespace dalvora
