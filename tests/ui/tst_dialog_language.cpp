// Qt's own dialogs speak Japanese like the rest of the program, also when
// the desktop's language is C or English.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>

#include "UiTestSupport.h"
#include "model/CommandTable.h"
#include "ui/BackWindow.h"
#include "ui/DalvoraApp.h"
#include "ui/SDIDecFrame.h"

using namespace dalvora;
using namespace dalvora::uitest;

// Runs the program's own application under an English C locale and reads the texts of Qt's dialogs
// back. The environment is set in main before the application object exists, and the first slot
// confirms that the locale took hold. The file dialogs of the frame are reached by keyboard
// shortcuts while a ModalDriver answers them and records their buttons. The other checks build a
// QFileDialog and a QMessageBox directly, with no frame behind them.
class DialogLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetUpProgramFonts();
    QCOMPARE(QLocale::system().language(), QLocale::C);  // the desktop does not speak Japanese
  }

  void the_file_dialogs_of_open_and_save_as_have_japanese_buttons() {
    ClearSettings();
    ModalDriver modal;
    SDIDecFrame frame;
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    modal.Files = {QString(), QString()};
    QTest::keyClick(frame.Back(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(modal.FileDialogsSeen, 1);
    QVERIFY2(modal.DialogButtons.contains(QStringLiteral("開く(&O)")), qPrintable(modal.DialogButtons.join('|')));
    QVERIFY2(modal.DialogButtons.contains(QStringLiteral("キャンセル")), qPrintable(modal.DialogButtons.join('|')));
    // Emptied so that the check for the save button below can be met only by the second dialog;
    // FileDialogsSeen is not reset, which is why it then reads 2.
    modal.DialogButtons.clear();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(frame.Back(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(modal.FileDialogsSeen, 2);
    QVERIFY2(modal.DialogButtons.contains(QStringLiteral("保存(&S)")), qPrintable(modal.DialogButtons.join('|')));
    QCOMPARE(modal.Unexpected, 0);
  }

  void the_qt_file_dialog_reads_japanese_throughout() {
    QFileDialog dialog(nullptr, QStringLiteral("開く"), QDir::homePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // Qt's own, the one the translations reach
    dialog.setNameFilters({QStringLiteral("Dalvoraﾌｧｲﾙ (*.dlv)"), QStringLiteral("すべてのﾌｧｲﾙ (*.*)")});
    dialog.resize(640, 420);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QVERIFY2(labels.contains(QStringLiteral("アドレス:")) && labels.contains(QStringLiteral("ファイル名(&N):")),
             qPrintable(labels.join('|')));
    QVERIFY(!labels.contains(QStringLiteral("Look in:")));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QVERIFY(SavePicture(dialog.grab().toImage(), "file_dialog_japanese.png"));
  }

  void message_box_buttons_are_japanese_too() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Dalvora"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
  }
};

int main(int argc, char** argv) {
  // An English-speaking desktop: the C locale, no Japanese anywhere.
  setenv("LANG", "C.UTF-8", 1);
  // LC_ALL overrides LANG and every single LC_ variable, so a Japanese LC_MESSAGES set on the
  // desktop cannot come through.
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  // Built after the environment is changed, because the locale is read from it at start-up.
  // QTEST_MAIN would create a plain QApplication instead of this class.
  DalvoraApp app(argc, argv);
  DialogLanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_dialog_language.moc"
