// HisoWindow (Hiso for histogram) is the histogram view of the selected column.
#pragma once
#include <QWidget>

class QPainter;

namespace dalvora {

class Host;
class Workbook;

class HisoWindow : public QWidget {
  Q_OBJECT
 public:
  HisoWindow(Workbook& wb, Host& host, QWidget* parent = nullptr);
  // Paints the view into any device of the given size (screen, clipboard, printer).
  void PaintTo(QPainter& painter, const QSize& size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Workbook& wb_;
  Host& host_;
};

}  // namespace dalvora
