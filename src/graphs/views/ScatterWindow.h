// Scatter plot with its fitted curve.
#pragma once
#include <QWidget>

class QPainter;

namespace dalvora {

class Host;
class Workbook;
struct ScatterPicture;

class ScatterWindow : public QWidget {
  Q_OBJECT
 public:
  ScatterWindow(Workbook& wb, Host& host, QWidget* parent = nullptr);
  // Paints the view into any device of the given size (screen, clipboard,
  // printer); a message of the drawing is told at once.
  void PaintTo(QPainter& painter, const QSize& size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Draw(QPainter& painter, const QSize& size, const ScatterPicture& picture);

  Workbook& wb_;
  Host& host_;
  // A message box cannot open inside a paint event: it is told right after,
  // once however many paints come before it.
  bool tellPending_ = false;
};

}  // namespace dalvora
