// A group frame with its title on the top edge, drawn the same under every style.
#pragma once
#include <QWidget>

namespace dalvora {

// Only a picture: the controls it groups are the dialog's own children
// placed over it, so their positions keep to the dialog's units.
class DialogCommonGroupBox : public QWidget {
  Q_OBJECT
 public:
  DialogCommonGroupBox(const QString& title, QWidget* parent);
  QString Title() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
};

}  // namespace dalvora
