// Shown while pages go to the printer: the page being sent, the job, the
// printer, and a button that stops the job.
#pragma once
#include <QDialog>

class QLabel;

namespace dalvora {

class PrintAbortDialog : public QDialog {
  Q_OBJECT
 public:
  // port: where the printer is connected (for a file, its name).
  PrintAbortDialog(QWidget* parent, const QString& title, const QString& printer, const QString& port);

  // Shows the page number and lets pending clicks through; false once the
  // user has stopped the job.
  bool SetPage(int page);
  bool Cancelled() const { return cancelled_; }
  QString PageText() const;

 protected:
  void reject() override;

 private:
  QLabel* page_;
  bool cancelled_ = false;
};

}  // namespace dalvora
