#include "ui/DalvoraApp.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <exception>

#include "io/FileCommands.h"
#include "ui/BackWindow.h"
#include "ui/RecoveryKeeper.h"
#include "ui/SDIDecFrame.h"
#include "ui/ToolIcons.h"
#include "ui/UiText.h"

namespace dalvora {

DalvoraApp::DalvoraApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt has set the user's locale; numbers are read and written the C way.
  std::setlocale(LC_NUMERIC, "C");
  setApplicationName(QStringLiteral("Dalvora"));
  setApplicationVersion(QStringLiteral(DALVORA_VERSION));
  // The installed icon where the desktop has one, so the window matches its
  // menu entry; the drawn one otherwise.
  setWindowIcon(QIcon::fromTheme(QStringLiteral("dalvora"), ProgramIcon()));
  setDesktopFileName(QStringLiteral("dalvora"));
  // Qt's own dialogs (file, print) in the user's language when Debian's Qt
  // translations are installed; the program's texts are Japanese already.
  auto* qtTexts = new QTranslator(this);
  if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtTexts);
  else
    delete qtTexts;
  InstallFontSubstitutions();
  // Qt has taken its own options out of argv; what is left is the file the
  // desktop hands over when a workbook is opened from the file manager.
  if (argc > 1 && argv[1] && argv[1][0] != '-') startFile_ = argv[1];
}

DalvoraApp::~DalvoraApp() = default;

int DalvoraApp::Run() {
  frame_ = std::make_unique<SDIDecFrame>();
  // Without a window manager nobody maximizes the frame; it is given the
  // screen's work area first so that it fills the screen all the same.
  if (const QScreen* screen = primaryScreen()) frame_->setGeometry(screen->availableGeometry());
  frame_->showMaximized();
  recovery_ = new RecoveryKeeper(*frame_->Back(), frame_->statusBar());
  connect(frame_.get(), &SDIDecFrame::WorkbookClosed, recovery_, &RecoveryKeeper::WorkbookClosed);
  QTimer::singleShot(0, recovery_, &RecoveryKeeper::OfferAtStart);
  if (!startFile_.empty()) {
    QTimer::singleShot(0, frame_.get(), [this] {
      BackWindow* back = frame_->Back();
      FileDrop(back->Book(), back->HostSeam(), startFile_);
      back->RefreshViews();
    });
  }
  return exec();
}

void DalvoraApp::ReportException(const QString& what) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Exception"), what, QMessageBox::Ok);
  box.exec();
}

bool DalvoraApp::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ReportException(QStringLiteral("unknown exception"));
  }
  exit(kExceptionExitCode);
  return false;
}

}  // namespace dalvora
