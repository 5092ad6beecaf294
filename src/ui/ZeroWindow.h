// ZeroWindow, the cell of row 0 and column 0 above the row header: selects the whole sheet, fits all columns.
#pragma once
#include <QWidget>

namespace dalvora {

class Workbook;

class ZeroWindow : public QWidget {
  Q_OBJECT
 public:
  ZeroWindow(Workbook& wb, QWidget* parent = nullptr);

 signals:
  void RedrawRequested(int panes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Workbook& wb_;
};

}  // namespace dalvora
