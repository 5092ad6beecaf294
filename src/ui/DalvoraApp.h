// The application: fonts, the frame, and the last word on an exception.
#pragma once
#include <QApplication>
#include <memory>
#include <string>

namespace dalvora {

class RecoveryKeeper;
class SDIDecFrame;

class DalvoraApp : public QApplication {
  Q_OBJECT
 public:
  static constexpr int kExceptionExitCode = -1;

  DalvoraApp(int& argc, char** argv);
  ~DalvoraApp() override;

  // Builds the frame, shows it maximized and runs the event loop.
  int Run();
  SDIDecFrame* Frame() const { return frame_.get(); }
  RecoveryKeeper* Recovery() const { return recovery_; }

  // An exception that reached the event loop: a box titled "Exception" with
  // its text, then the program ends with exit code -1.
  bool notify(QObject* receiver, QEvent* event) override;
  static void ReportException(const QString& what);
  // Qt's own dialogs in Japanese; false when Qt's translations are missing.
  static bool InstallQtTranslations(QCoreApplication& app);

 private:
  void UseInstalledIcon();

  std::unique_ptr<SDIDecFrame> frame_;
  RecoveryKeeper* recovery_ = nullptr;  // owned by the frame's client
  std::string startFile_;  // a workbook the desktop asked us to open
};

}  // namespace dalvora
