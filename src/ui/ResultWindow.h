// The results buffer as wrapped text, scrolled in units of 120 x 100 pixels.
#pragma once
#include <QAbstractScrollArea>

namespace dalvora {

class Workbook;

class ResultWindow : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kUnitX = 120;
  static constexpr int kUnitY = 100;
  static constexpr int kRangeX = 7;
  static constexpr int kMinRangeY = 20;

  ResultWindow(Workbook& wb, QWidget* parent = nullptr);

  // The vertical range follows the text so that its end can always be reached.
  int RangeY() const;
  void ScrollTo(int unitX, int unitY);
  void ScrollBy(int unitsX, int unitsY);
  int PositionX() const;
  int PositionY() const;
  // Draws the buffer at the present scroll position.
  void PaintTo(QPainter& painter, const QSize& size) const;
  // Height in pixels of the laid-out text, from y = 0 of the unscrolled page.
  int TextBottom() const;
  void Refresh();
  const Workbook& Book() const { return wb_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateRanges();

  Workbook& wb_;
};

}  // namespace dalvora
