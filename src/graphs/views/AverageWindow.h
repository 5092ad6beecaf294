// Group means with their standard deviations.
#pragma once
#include <QWidget>
#include <memory>

class QPainter;

namespace dalvora {

class Host;
class Workbook;
struct GroupGraphLayout;

class AverageWindow : public QWidget {
  Q_OBJECT
 public:
  AverageWindow(Workbook& wb, Host& host, QWidget* parent = nullptr);
  ~AverageWindow() override;
  // Paints the view into any device of the given size (screen, clipboard,
  // printer); a message of the drawing is told at once.
  void PaintTo(QPainter& painter, const QSize& size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lays out again after a size change (at least 10 pixels wide) or a new
  // group-graph command; painting otherwise uses the stored statistics.
  void Relayout(const QSize& size);
  // Draws; true when the too-few-groups message is still to be told.
  bool Draw(QPainter& painter, const QSize& size);

  Workbook& wb_;
  Host& host_;
  std::unique_ptr<GroupGraphLayout> layout_;
  QSize laidSize_;
  int laidSerial_ = -1;
  // The message of a layout with too few groups is told once per layout, not
  // at every paint (each box closing would paint and ask again).
  bool toldTooFew_ = false;
  bool tellPending_ = false;
};

}  // namespace dalvora
