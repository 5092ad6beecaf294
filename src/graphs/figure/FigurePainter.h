// Paints a figure plan on any QPainter: SVG, PDF or an image alike.
#pragma once
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <vector>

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
  // Where everything goes, and in what size: texts that do not fit their
  // room are set smaller, names wrapped, numbers written at fewer ticks, and
  // an equation box too large for a corner of the plot goes below it.
  struct Layout {
    QRectF Plot;
    QFont Font, Category, XTitle, YTitle, Legend, Box;
    std::vector<QStringList> Names;  // groups: the lines of each name under its tick
    int NameLines = 1;
    double BelowAxis = 0.0;          // from the x axis to the top of its numbers or names
    size_t EveryX = 1, EveryY = 1;   // numbers written at every nth tick
    QRectF BoxRect;                  // the equation box; empty for none
    bool BoxBelow = false, BoxBeside = false;
    bool LegendBelow = false;        // in one row under everything, not at the right
  };

  double Mm(double mm) const { return mm * dpi_ / 25.4; }
  double MapX(double x, const QRectF& plot) const;
  double MapY(double y, const QRectF& plot) const;
  Layout MakeLayout(QPainter& painter) const;
  QRectF PlaceBox(const Layout& layout, QSizeF box) const;
  void DrawAxes(QPainter& painter, const Layout& layout) const;
  void DrawScatter(QPainter& painter, const QRectF& plot) const;
  void DrawBars(QPainter& painter, const QRectF& plot) const;
  void DrawGroups(QPainter& painter, const QRectF& plot) const;
  void DrawMark(QPainter& painter, int series, QPointF centre, double half) const;
  void DrawLegend(QPainter& painter, const Layout& layout) const;
  void DrawBox(QPainter& painter, const Layout& layout) const;

  const FigurePlan& plan_;
  FigureSettings settings_;
  QSizeF size_;
  double dpi_;
};

}  // namespace dalvora
