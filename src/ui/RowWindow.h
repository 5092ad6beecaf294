// The row header: "ﾗﾍﾞﾙ" and the row numbers; a click selects a whole row.
#pragma once
#include <QWidget>

namespace dalvora {

class Workbook;

class RowWindow : public QWidget {
  Q_OBJECT
 public:
  RowWindow(Workbook& wb, QWidget* parent = nullptr);
  void RedrawHeader() { update(); }
  void PaintTo(QPainter& painter, const QSize& size) const;

 signals:
  void RedrawRequested(int panes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Workbook& wb_;
};

}  // namespace dalvora
