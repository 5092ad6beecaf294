// The text-input dialog that names a level of the two-factor design.
#pragma once
#include <QDialog>

class QLineEdit;

namespace dalvora {

// A plain input dialog with a title, a prompt and one line whose CP932 form
// may hold at most kMaxBytes; it refuses any edit beyond that.
class DataSetWindowNameInput : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxBytes = 19;

  DataSetWindowNameInput(QWidget* parent, const QString& title, const QString& prompt,
                         const QString& text);
  QString Text() const;

 private:
  QLineEdit* edit_;
};

}  // namespace dalvora
