// The help window: every page is there, has a title, and its links lead to pages.
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "UiTestSupport.h"
#include "model/CommandTable.h"
#include "ui/Help.h"
#include "ui/HelpWindow.h"

using namespace dalvora;
using namespace dalvora::uitest;

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetUpProgramFonts(); }
  void cleanup() { CloseHelp(); }

  void every_command_and_dialog_has_a_page_whose_links_resolve() {
    QList<int> contexts = {2001, 2002, 200, 210, 220, 230, 240, 250, 260};
    for (const CommandInfo& info : Commands()) contexts << info.Id;
    for (int context : contexts) {
      const QString path = HelpPage(context);
      QVERIFY2(context == 2001 || path != ":/help/index.html", qPrintable(QString::number(context)));
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString page = QString::fromUtf8(file.readAll());
      QVERIFY(page.contains("<title>"));
      QVERIFY2(page.contains("index.html") || context == 2001, qPrintable(path));
      const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
      for (auto it = link.globalMatch(page); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(QFile::exists(":/help/" + target), qPrintable(path + " -> " + target));
      }
    }
  }

  void analysis_pages_say_how_to_read_the_judgement() {
    for (int id : {106, 107, 108, 109, 112, 114, 121}) {
      QFile file(HelpPage(id));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString page = QString::fromUtf8(file.readAll());
      QVERIFY2(page.contains("判定") && (page.contains("有意水準５％") || page.contains("有意水準5%")),
               qPrintable(QString::number(id)));
    }
  }

  void help_from_a_modal_dialog_is_usable_and_outlives_it() {
    QWidget main;
    main.show();
    auto* dialog = new QDialog(&main);
    QPointer<QWidget> helpParent;
    QTimer::singleShot(0, dialog, [&] {
      ShowHelp(dialog, 210);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w) && w->isVisible()) helpParent = w->parentWidget();
      dialog->accept();
    });
    dialog->exec();
    QCOMPARE(helpParent.data(), static_cast<QWidget*>(dialog));
    delete dialog;
    QCOMPARE(ShownHelpPage(), QStringLiteral(":/help/210.html"));
  }

  void window_goes_back_and_forward() {
    ShowHelp(nullptr, 101);
    QCOMPARE(ShownHelpPage(), QStringLiteral(":/help/101.html"));
    auto* window = qobject_cast<HelpWindow*>(QApplication::topLevelWidgets().constFirst());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* h = qobject_cast<HelpWindow*>(w)) window = h;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(SavePicture(window->grab().toImage(), "help_101.png"));
    ShowHelp(nullptr, 2001);
    QCOMPARE(ShownHelpPage(), QStringLiteral(":/help/index.html"));
    window->Browser()->backward();
    QCOMPARE(ShownHelpPage(), QStringLiteral(":/help/101.html"));
    window->Browser()->forward();
    QCOMPARE(ShownHelpPage(), QStringLiteral(":/help/index.html"));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"
