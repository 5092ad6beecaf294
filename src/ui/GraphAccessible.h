// A graph view for assistive technology: its kind as the name, what it shows
// in words as the description.
#pragma once
#include <QAccessibleWidget>

namespace dalvora {

class GraphAccessible : public QAccessibleWidget {
 public:
  // command: the graph command the view draws (cmd::Scatter, cmd::Histogram) or 0 for the
  // group graph, whose kind the workbook holds.
  GraphAccessible(QWidget* view, int command);
  QString text(QAccessible::Text type) const override;

 private:
  int Command() const;
  int command_;
};

}  // namespace dalvora
