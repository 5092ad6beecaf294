// The column header: numbers, column selection, border drag and auto-fit.
#pragma once
#include <QWidget>

namespace dalvora {

class Workbook;

class ColWindow : public QWidget {
  Q_OBJECT
 public:
  ColWindow(Workbook& wb, QWidget* parent = nullptr);
  void RedrawHeader() { update(); }
  void PaintTo(QPainter& painter, const QSize& size) const;
  // The column whose right border lies within 4 pixels of x, or -999.
  int BorderAt(int x) const;
  bool Dragging() const { return draggedCol_ >= 0; }

 signals:
  void RedrawRequested(int panes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Workbook& wb_;
  int draggedCol_ = -1;
};

}  // namespace dalvora
