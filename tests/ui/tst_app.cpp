// The application object: an exception that reaches the event loop, and the
// about box with the texts of the build.
#include <QLabel>
#include <QtTest>
#include <stdexcept>

#include "UiTestSupport.h"
#include "ui/DalvoraAboutDlg.h"
#include "ui/DalvoraApp.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {
// Throws out of its own event handler when it gets a QEvent::User, so the exception travels
// through the application's event delivery and not through the test's own call stack. Other event
// types keep QObject's handling.
class Thrower : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("broken state");
    return QObject::event(e);
  }
};
}  // namespace

class AppTest : public QObject {
  Q_OBJECT

 private slots:
  void about_box_shows_name_version_and_copyright_of_the_build() {
    DalvoraAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Dalvora プログラムについて"));
    QCOMPARE(about.VersionText(), QStringLiteral("Dalvora Version 1.2"));
    QCOMPARE(about.CopyrightText(), QStringLiteral(DALVORA_COPYRIGHT));
    QVERIFY(about.CopyrightText().contains("Copyright"));
    QCOMPARE(about.SpecialBuildText(), QString());
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.contains("Dalvora"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(SavePicture(about.grab().toImage(), "about_box.png"));
  }

  void about_box_keeps_its_texts_without_a_version() {
    // With the name set but the other fields empty, the version line shrinks to the bare word
    // "Version", with no trailing space.
    DalvoraAboutDlg about(nullptr, ProjectRCVersion{"Dalvora", "", "", ""});
    QCOMPARE(about.VersionText(), QStringLiteral("Version"));
    QCOMPARE(about.CopyrightText(), QString());
  }

  void exception_in_the_event_loop_shows_a_box_and_ends_with_minus_one() {
    ModalDriver modal;
    Thrower thrower;
    // The queue takes ownership of the event and delivers it only once exec() runs, so the throw
    // happens inside the loop.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // 99 differs from the expected exit code, so a loop that ends this way fails the comparison
    // below.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });  // never hang
    const int code = QCoreApplication::exec();
    QCOMPARE(code, DalvoraApp::kExceptionExitCode);
    QCOMPARE(modal.Boxes.size(), size_t(1));
    QCOMPARE(modal.Boxes[0].Title, QStringLiteral("Exception"));
    QCOMPARE(modal.Boxes[0].Text, QStringLiteral("broken state"));
  }
};

int main(int argc, char** argv) {
  // QTEST_MAIN would create a plain QApplication, while the exception test needs this class to be
  // the running application.
  DalvoraApp app(argc, argv);
  SetUpProgramFonts();
  AppTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
