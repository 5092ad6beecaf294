// The two-factor design: a 6 x 6 grid of levels and columns.
#pragma once
#include <QWidget>

class QPainter;

namespace dalvora {

class Host;
class Workbook;

class DataSetWindow : public QWidget {
  Q_OBJECT
 public:
  DataSetWindow(Workbook& wb, Host& host, QWidget* parent = nullptr);
  // Paints the view into any device of the given size (screen, clipboard, printer).
  void PaintTo(QPainter& painter, const QSize& size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Workbook& wb_;
  Host& host_;
};

}  // namespace dalvora
