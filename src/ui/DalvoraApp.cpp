#include "ui/DalvoraApp.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <exception>
#include <functional>

#include "io/FileCommands.h"
#include "ui/BackWindow.h"
#include "ui/RecoveryKeeper.h"
#include "ui/SDIDecFrame.h"
#include "ui/ToolIcons.h"
#include "ui/UiText.h"

namespace dalvora {

namespace {

// Calls `then` once, from the event loop, after the first paint of `widget`.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& widget, std::function<void()> then) : QObject(&widget), then_(std::move(then)) {
    widget.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), then_);
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

void AfterFirstPaint(QWidget& widget, std::function<void()> then) { new FirstPaintWatch(widget, std::move(then)); }

}  // namespace

DalvoraApp::DalvoraApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt has set the user's locale; numbers are read and written the C way.
  std::setlocale(LC_NUMERIC, "C");
  setApplicationName(QStringLiteral("Dalvora"));
  setApplicationVersion(QStringLiteral(DALVORA_VERSION));
  // The drawn icon until the window is up; Run() then takes the installed one
  // where the desktop has it.
  setWindowIcon(ProgramIcon());
  setDesktopFileName(QStringLiteral("dalvora"));
  InstallQtTranslations(*this);
  InstallFontSubstitutions();
  // Qt has taken its own options out of argv; what is left is the file the
  // desktop hands over when a workbook is opened from the file manager.
  // It is made absolute, so that the title names it in full and the file
  // dialogs start in its folder whatever the working folder.
  if (argc > 1 && argv[1] && argv[1][0] != '-')
    startFile_ = QFile::encodeName(QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath()).toStdString();
}

DalvoraApp::~DalvoraApp() = default;

// Every text of the program is Japanese, whatever the desktop's language, so
// Qt's own dialogs (file, print, colour, the buttons of the message boxes)
// speak Japanese too, also under LANG=C or an English desktop: a dialog in
// English inside a Japanese program would be the one odd window. This is a
// choice for the whole program, not a fallback for some locales. Without
// Debian's Qt translations (qt6-translations-l10n) the dialogs stay English.
bool DalvoraApp::InstallQtTranslations(QCoreApplication& app) {
  auto* qtTexts = new QTranslator(&app);
  if (!qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qtTexts;
    return false;
  }
  QCoreApplication::installTranslator(qtTexts);
  return true;
}

int DalvoraApp::Run() {
  frame_ = std::make_unique<SDIDecFrame>();
  // Without a window manager nobody maximizes the frame; it is given the
  // screen's work area first so that it fills the screen all the same.
  if (const QScreen* screen = primaryScreen()) frame_->setGeometry(screen->availableGeometry());
  frame_->showMaximized();
  recovery_ = new RecoveryKeeper(*frame_->Back(), frame_->statusBar());
  connect(frame_.get(), &SDIDecFrame::WorkbookClosed, recovery_, &RecoveryKeeper::WorkbookClosed);
  AfterFirstPaint(*frame_, [this] { UseInstalledIcon(); });
  // The recovery offer first, and the file named on the command line only
  // once it is answered: while the offer waits, nothing else may change the
  // workbook or start a recovery copy of it. A restored workbook counts as
  // modified, so opening the file then asks about it first.
  QTimer::singleShot(0, frame_.get(), [this] {
    recovery_->OfferAtStart();
    if (startFile_.empty()) return;
    BackWindow* back = frame_->Back();
    if (FileDrop(back->Book(), back->HostSeam(), startFile_)) frame_->RememberFile();
    back->RefreshViews();
  });
  return exec();
}

// The installed icon, so that the window matches its menu entry. Looking it
// up searches every folder of the icon theme and loads Qt's image plugins
// (about 5 ms, a fifteenth of the start): it waits until the window has been
// mapped and painted once.
void DalvoraApp::UseInstalledIcon() {
  const QIcon installed = QIcon::fromTheme(QStringLiteral("dalvora"));
  if (installed.isNull()) return;
  setWindowIcon(installed);
  frame_->setWindowIcon(installed);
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
