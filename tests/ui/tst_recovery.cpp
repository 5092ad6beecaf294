// Crash recovery end to end: the program types, is killed with SIGKILL and
// is started again, in child processes of this test running the program's
// own application class with a scratch XDG_STATE_HOME.
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "UiTestSupport.h"
#include "io/DataFile.h"
#include "io/FileCommands.h"
#include "io/RecoveryStore.h"
#include "io/SafeFile.h"
#include "model/CommandTable.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/DalvoraApp.h"
#include "ui/RecoveryDialog.h"
#include "ui/RecoveryKeeper.h"
#include "ui/SDIDecFrame.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {

// Child: types the values into column 1, one a row, and runs until killed.
int TypeAndRun(int argc, char** argv, const QStringList& values) {
  RecoveryKeeper::SetDelays(100, 1000);
  DalvoraApp app(argc, argv);
  QTimer::singleShot(200, &app, [&app, values] {
    BackWindow* back = app.Frame()->Back();
    for (const QString& value : values) {
      QTest::keyClicks(back, value);
      QTest::keyClick(back, Qt::Key_Return);
    }
  });
  return app.Run();
}

// Child: answers the recovery offer, prints what the workbook holds and ends
// at once, without the close question.
int AnswerOffer(int argc, char** argv, bool restore, int waitMs) {
  RecoveryKeeper::SetDelays(100, 1000);
  DalvoraApp app(argc, argv);
  bool answered = false;
  auto report = [&app, &answered] {
    const Workbook& wb = app.Frame()->Back()->Book();
    std::string cells;
    for (int r = 1; r <= 5; ++r) cells += std::string(wb.Columns[1].CellText(r)) + ";";
    std::printf("offered=%d\ncells=%s\nmodified=%d\ntitle=%s\n", answered ? 1 : 0, cells.c_str(),
                wb.Modified ? 1 : 0, app.Frame()->windowTitle().toUtf8().constData());
    std::fflush(stdout);
    _exit(0);
  };
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || answered) return;
    answered = true;
    std::printf("question=%s\n", box->text().toUtf8().replace('\n', ' ').constData());
    SavePicture(app.Frame()->grab().toImage(), QStringLiteral("recovery_frame_behind_offer.png"));
    SavePicture(box->grab().toImage(), QStringLiteral("recovery_offer.png"));
    box->button(restore ? QMessageBox::Yes : QMessageBox::No)->click();
    QTimer::singleShot(300, &app, report);
  });
  poll.start(50);
  QTimer::singleShot(waitMs, &app, report);  // no offer came
  return app.Run();
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> state_;
  QString Folder() const { return state_->path() + QStringLiteral("/dalvora/recovery"); }
  QStringList Copies() const { return QDir(Folder()).entryList({QStringLiteral("*.dlv")}, QDir::Files); }

  // Column 1 of each copy that can be read, rows 1 to 5 joined by ";".
  QStringList CopyContents() const {
    QStringList out;
    for (const QString& name : Copies()) {
      std::string bytes, reason;
      if (ReadWholeFile((Folder() + "/" + name).toStdString(), kMaxDataFileBytes, bytes, reason) != ReadStatus::Ok)
        continue;
      auto wb = std::make_unique<Workbook>();
      if (!ParseDataFile(bytes, *wb, reason)) continue;
      QString cells;
      for (int r = 1; r <= 5; ++r) cells += QString::fromLatin1(wb->Columns[1].CellText(r)) + ";";
      out << cells;
    }
    return out;
  }

  // Copies left by programs that ended, one for each name ("" untitled).
  void LeaveCopies(const QStringList& names) {
    for (const QString& name : names) {
      auto wb = std::make_unique<Workbook>();
      wb->FileName = name.toStdString();
      wb->Untitled = name.isEmpty();
      RecoveryStore crashed(Folder().toStdString());
      std::string reason;
      QVERIFY2(crashed.Write(*wb, reason), reason.c_str());
    }
  }

  // The list dialog when it is up, handled by `act`.
  static void WhenListShows(const std::function<void(RecoveryDialog*)>& act) {
    RecoveryDialog* dialog = nullptr;
    QTRY_VERIFY2_WITH_TIMEOUT((dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget())) &&
                                  dialog->isVisible(),
                              "no recovery list", 5000);
    act(dialog);
    // A failed check must not leave the dialog waiting for ever.
    if (QTest::currentTestFailed() && dialog->isVisible()) dialog->done(QDialog::Rejected);
  }

  QProcess* Start(const QStringList& args) {
    auto* p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), state_->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), args);
    if (!p->waitForStarted()) qWarning("child did not start");
    return p;
  }

  // Starts a program that types the values and kills it once its copy holds them.
  void TypeAndKill(const QString& values) {
    QProcess* p = Start({QStringLiteral("--child-type"), values});
    const QString expected = QString(values).replace(',', ';') + ";";
    QTRY_VERIFY_WITH_TIMEOUT(CopyContents().join('|').contains(expected), 10000);
    QCOMPARE(p->state(), QProcess::Running);
    p->kill();  // SIGKILL: no chance to tidy up
    QVERIFY(p->waitForFinished());
    QCOMPARE(p->exitStatus(), QProcess::CrashExit);
  }

  // "yes" or "no" to the offer expected; "none" when no offer should come.
  QString Answer(const QString& answer) {
    QProcess* p = Start({QStringLiteral("--child-answer"), answer});
    if (!p->waitForFinished(20000)) return QString();
    return QString::fromUtf8(p->readAllStandardOutput());
  }

 private slots:
  void init() {
    state_ = std::make_unique<QTemporaryDir>();
    QVERIFY(state_->isValid());
  }

  void typed_values_survive_a_kill_and_come_back_when_accepted() {
    TypeAndKill(QStringLiteral("12,3.5,-7,1000"));
    const QStringList before = Copies();
    QCOMPARE(before.size(), 1);
    const QString out = Answer(QStringLiteral("yes"));
    QVERIFY2(out.contains(QStringLiteral("offered=1")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("（名前のない新規の文書）")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("最後の変更：20")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("cells=12;3.5;-7;1000;;")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("modified=1")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("title=Dalvora-新規")), qPrintable(out));
    // The restoring program keeps the work in a copy of its own; the old one is gone.
    const QStringList after = Copies();
    QCOMPARE(after.size(), 1);
    QVERIFY(after != before);
  }

  void declined_copy_is_gone() {
    TypeAndKill(QStringLiteral("5,6"));
    QCOMPARE(Copies().size(), 1);
    const QString out = Answer(QStringLiteral("no"));
    QVERIFY2(out.contains(QStringLiteral("offered=1")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("cells=;;;;;")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("modified=0")), qPrintable(out));
    QCOMPARE(Copies(), QStringList());
    // And the next start offers nothing.
    QVERIFY(Answer(QStringLiteral("none")).contains(QStringLiteral("offered=0")));
  }

  // In this process: the keeper of one frame, without waiting for its timers.
  void saving_undoing_to_the_saved_state_and_closing_remove_the_copy() {
    ModalDriver modal;
    SDIDecFrame frame;
    BackWindow* back = frame.Back();
    auto* keeper = new RecoveryKeeper(*back, frame.statusBar(), Folder().toStdString());
    connect(&frame, &SDIDecFrame::WorkbookClosed, keeper, &RecoveryKeeper::WorkbookClosed);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::keyClicks(back, "42");
    keeper->WriteNow();
    QTRY_COMPARE(CopyContents(), QStringList({"42;;;;;"}));
    QVERIFY2(!Folder().startsWith(QDir::homePath() + "/.local"), "the scratch state folder is used");

    const QString file = state_->path() + QStringLiteral("/mine.dlv");
    modal.Files = {file};
    frame.Dispatch(cmd::SaveAs);
    QTRY_COMPARE(Copies(), QStringList());
    QVERIFY(QFile::exists(file));

    QTest::keyClick(back, Qt::Key_Return);
    QTest::keyClicks(back, "7");
    keeper->WriteNow();
    QTRY_COMPARE(CopyContents(), QStringList({"42;7;;;;"}));
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(back, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!back->Book().Modified);
    QTRY_COMPARE(Copies(), QStringList());

    QTest::keyClicks(back, "8");
    keeper->WriteNow();
    QTRY_COMPARE(Copies().size(), 1);
    modal.Answers = {QMessageBox::No};  // close without saving: the work is discarded on purpose
    QVERIFY(frame.close());
    QCOMPARE(Copies(), QStringList());
    QCOMPARE(modal.Unexpected, 0);
  }

  void a_copy_that_cannot_be_written_is_said_once_in_the_status_line() {
    QFile blocker(state_->path() + QStringLiteral("/full"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalDriver modal;
    SDIDecFrame frame;
    BackWindow* back = frame.Back();
    auto* keeper = new RecoveryKeeper(*back, frame.statusBar(), blocker.fileName().toStdString() + "/recovery");
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::keyClicks(back, "1");
    keeper->WriteNow();
    QTRY_VERIFY(frame.statusBar()->currentMessage().startsWith(QStringLiteral("復旧用のコピーを保存できません：")));
    frame.statusBar()->clearMessage();
    for (const char* more : {"2", "3"}) {
      QTest::keyClicks(back, more);
      keeper->WriteNow();
      QTest::qWait(100);
      QCOMPARE(frame.statusBar()->currentMessage(), QString());
    }
    QCOMPARE(modal.Boxes.size(), size_t{0});  // no message box at all
    back->Book().Modified = false;
  }

  // Many copies: one dialog, the list under the keyboard at once, Esc keeps
  // them all, Delete removes the chosen ones, Enter restores the current one.
  void many_copies_come_in_one_list_that_the_keyboard_works() {
    LeaveCopies({QStringLiteral("/w/一.dlv"), QStringLiteral("/w/二.dlv"), QString(), QStringLiteral("/w/四.dlv")});
    QCOMPARE(Copies().size(), 4);
    // One of them damaged: listed with its reason, never restored.
    const QString damaged = Folder() + "/" + Copies().first();
    {
      QFile f(damaged);
      QVERIFY(f.open(QIODevice::ReadWrite));
      f.resize(40);
    }
    SDIDecFrame frame;
    BackWindow* back = frame.Back();
    auto* keeper = new RecoveryKeeper(*back, frame.statusBar(), Folder().toStdString());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    int shown = 0;
    QTimer::singleShot(0, this, [&] {
      WhenListShows([&](RecoveryDialog* dialog) {
        ++shown;
        QCOMPARE(dialog->List()->topLevelItemCount(), 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->List()));
        QTreeWidgetItem* current = dialog->List()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(2), QStringLiteral("復元できます"));
        QVERIFY(dialog->RestoreButton()->isEnabled());
        int broken = 0;
        for (int i = 0; i < 4; ++i)
          broken += dialog->List()->topLevelItem(i)->text(2).startsWith(QStringLiteral("壊れているため、読み込めません"));
        QCOMPARE(broken, 1);
        QVERIFY(dialog->findChild<QLabel*>()->text().contains(QStringLiteral("作業が4件残っています。")));
        SavePicture(dialog->grab().toImage(), QStringLiteral("recovery_list.png"));
        QTest::keyClick(dialog->List(), Qt::Key_Escape);
      });
    });
    keeper->OfferAtStart();
    QCOMPARE(shown, 1);
    QCOMPARE(Copies().size(), 4);  // all kept
    QCOMPARE(back->Book().Modified, false);
    delete keeper;

    keeper = new RecoveryKeeper(*back, frame.statusBar(), Folder().toStdString());
    QString restoredName;
    QTimer::singleShot(0, this, [&] {
      WhenListShows([&](RecoveryDialog* dialog) {
        ++shown;
        // Down to the damaged one and away with it.
        QTreeWidget* list = dialog->List();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < 4 && !list->currentItem()->text(2).startsWith(QStringLiteral("壊れて")); ++i)
          QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(list->currentItem()->text(2).startsWith(QStringLiteral("壊れて")));
        QVERIFY(!dialog->RestoreButton()->isEnabled());
        QTest::keyClick(list, Qt::Key_Return);  // nothing to restore: the list stays
        QVERIFY(dialog->isVisible());
        QTest::keyClick(list, Qt::Key_Delete);
        QTimer::singleShot(0, this, [&] {
          WhenListShows([&](RecoveryDialog* again) {
            ++shown;
            QCOMPARE(again->List()->topLevelItemCount(), 3);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(again->List()));
            QTest::keyClick(again->List(), Qt::Key_Home);
            restoredName = again->List()->currentItem()->text(0);
            QTest::keyClick(again->List(), Qt::Key_Return);
          });
        });
      });
    });
    keeper->OfferAtStart();
    QCOMPARE(shown, 3);
    QVERIFY(back->Book().Modified);
    QCOMPARE(QString::fromStdString(back->Book().FileName).isEmpty() ? QStringLiteral("（名前のない新規の文書）")
                                                                      : QString::fromStdString(back->Book().FileName),
             restoredName);
    QVERIFY(!QFile::exists(damaged));
    // Two kept, the restored one now under this program's name.
    QCOMPARE(Copies().size(), 3);
    back->Book().Modified = false;
  }

  // A folder prepared by someone else: said once, at start, in a message;
  // nothing is written there, or through it, afterwards.
  void folder_that_is_a_link_is_said_once_and_never_written_through() {
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(state_->path() + QStringLiteral("/dalvora")));
    QVERIFY(QFile::link(outside.path(), Folder()));
    ModalDriver modal;
    SDIDecFrame frame;
    BackWindow* back = frame.Back();
    auto* keeper = new RecoveryKeeper(*back, frame.statusBar(), Folder().toStdString());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    keeper->OfferAtStart();
    QTRY_COMPARE(modal.Boxes.size(), size_t{1});
    QVERIFY2(modal.Boxes[0].Text.contains(QStringLiteral("シンボリックリンクのため、使いません。")),
             qPrintable(modal.Boxes[0].Text));
    SavePicture(frame.grab().toImage(), QStringLiteral("recovery_refused_frame.png"));
    QTest::keyClicks(back, "5");
    keeper->WriteNow();
    QTest::qWait(200);
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(frame.statusBar()->currentMessage(), QString());
    QCOMPARE(modal.Boxes.size(), size_t{1});
    QCOMPARE(modal.Unexpected, 0);
    back->Book().Modified = false;
  }

  // Removing every copy cannot be undone: it is asked first, No by default.
  void remove_all_asks_first() {
    RecoveryDialog dialog(nullptr);
    dialog.SetEntries({{"/w/a.dlv", "2026/12/20 10:00:00", ""}, {"/w/b.dlv", "2026/12/20 10:00:01", ""},
                       {"/w/c.dlv", "2026/12/20 10:00:02", "ファイルが途中で終わっています。"}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      QString asked;
      QTimer::singleShot(0, this, [&] {
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())));
        asked = box->text();
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        box->button(answer)->click();
      });
      dialog.RemoveAllButton()->click();
      QVERIFY(asked.startsWith(QStringLiteral("復旧用のコピーをすべて（3件）削除しますか。")));
      QCOMPARE(dialog.isVisible(), answer == QMessageBox::No);
    }
    QCOMPARE(dialog.Decision().What, RecoveryDecision::Remove);
    QCOMPARE(dialog.Decision().Items, (std::vector<int>{0, 1, 2}));
  }

  void two_programs_at_once_keep_separate_copies() {
    QProcess* first = Start({QStringLiteral("--child-type"), QStringLiteral("11,22")});
    QProcess* second = Start({QStringLiteral("--child-type"), QStringLiteral("33,44")});
    QTRY_COMPARE_WITH_TIMEOUT(CopyContents().size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(CopyContents().contains(QStringLiteral("11;22;;;;")) &&
                                 CopyContents().contains(QStringLiteral("33;44;;;;")),
                             10000);
    // A third program starting meanwhile offers neither: both owners run.
    QVERIFY(Answer(QStringLiteral("none")).contains(QStringLiteral("offered=0")));
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(second->state(), QProcess::Running);
    first->kill();
    second->kill();
    QVERIFY(first->waitForFinished());
    QVERIFY(second->waitForFinished());
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child-type") == 0)
    return TypeAndRun(argc, argv, QString::fromUtf8(argv[2]).split(','));
  if (argc >= 3 && std::strcmp(argv[1], "--child-answer") == 0)
    // An offer expected may be slow to come on a busy machine; none is
    // waited for briefly.
    return AnswerOffer(argc, argv, std::strcmp(argv[2], "yes") == 0,
                       std::strcmp(argv[2], "none") == 0 ? 1500 : 15000);
  QApplication app(argc, argv);
  RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
