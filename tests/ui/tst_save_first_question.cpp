// The question before an analysis whether to save the results there are,
// answered with the mouse on its three buttons, and the results it keeps.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include "MenuClicks.h"
#include "UiTestSupport.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/SDIDecFrame.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {

constexpr const char* kOld = "<<< 前の結果 >>>\r\n";

}  // namespace

class SaveFirstQuestionTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<SDIDecFrame> frame_;
  std::unique_ptr<ModalDriver> modal_;
  QTemporaryDir dir_;
  Workbook& wb() { return frame_->Back()->Book(); }
  QString Results() { return QString::fromStdString(Cp932ToUtf8(std::string(wb().Results.View()))); }

 private slots:
  void initTestCase() {
    SetUpProgramFonts();
    QVERIFY(dir_.isValid());
  }
  void init() {
    ClearSettings();
    modal_ = std::make_unique<ModalDriver>();
    modal_->ClickWithMouse = true;
    frame_ = std::make_unique<SDIDecFrame>();
    frame_->resize(1000, 700);
    frame_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    for (int r = 1; r <= 4; ++r) wb().Columns[1].SetText(r, std::to_string(r * r).c_str());
    for (int r = 1; r <= 4; ++r) wb().Columns[2].SetText(r, std::to_string(r + 3).c_str());
    for (int r = 1; r <= 4; ++r) wb().Columns[3].SetText(r, std::to_string(7 - r).c_str());
    for (int c = 1; c <= 3; ++c) wb().GroupFlags[c] = wb().GroupFlagsSaved[c] = 1;
    wb().Results.Append(Sj(kOld));
    wb().SetCurrentCell(1, 1);
  }
  void cleanup() {
    QCOMPARE(modal_->Unexpected, 0);
    wb().Modified = false;
    frame_.reset();
    modal_.reset();
  }

  void the_question_shows_its_three_buttons() {
    QImage picture;
    modal_->BeforeAnswer = [&](QMessageBox& box) { picture = box.grab().toImage(); };
    modal_->Answers = {QMessageBox::Cancel};
    QVERIFY(ClickMenuItem(*frame_, cmd::Descriptive));
    QTRY_COMPARE(modal_->Boxes.size(), size_t(1));
    const SeenBox& box = modal_->Boxes[0];
    QCOMPARE(box.Title, QStringLiteral("Dalvora"));
    QCOMPARE(box.Text, QStringLiteral("これまでの結果をテキストファイルとして保存しますか。"));
    QStringList texts = box.ButtonTexts;
    texts.sort();
    QStringList wanted{QStringLiteral("キャンセル"), QStringLiteral("保存しない"), QStringLiteral("保存する")};
    wanted.sort();
    QCOMPARE(texts, wanted);
    QVERIFY(!picture.isNull());
    QVERIFY(SavePicture(picture, QStringLiteral("save_first_question.png")));
  }

  void each_answer_with_the_mouse_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("file");  // chosen in the file dialog; empty cancels it
    QTest::addColumn<bool>("reported");
    QTest::newRow("保存する, then a file") << int(QMessageBox::Save) << QStringLiteral("old.txt") << true;
    QTest::newRow("保存する, file dialog cancelled") << int(QMessageBox::Save) << QString() << false;
    QTest::newRow("保存しない") << int(QMessageBox::Discard) << QString() << true;
    QTest::newRow("キャンセル") << int(QMessageBox::Cancel) << QString() << false;
  }
  void each_answer_with_the_mouse() {
    QFETCH(int, answer);
    QFETCH(QString, file);
    QFETCH(bool, reported);
    const bool save = answer == QMessageBox::Save;
    const QString path = file.isEmpty() ? QString() : QDir(dir_.path()).filePath(QTest::currentDataTag() + file);
    modal_->Answers = {QMessageBox::StandardButton(answer)};
    if (save) modal_->Files = {path};
    QVERIFY(ClickMenuItem(*frame_, cmd::Descriptive));
    QTRY_COMPARE(modal_->Boxes.size(), size_t(1));
    QTRY_COMPARE(modal_->FileDialogsSeen, save ? 1 : 0);
    if (reported) {
      QTRY_VERIFY(Results().startsWith(QStringLiteral("<<< 基本統計量 >>>")));
      QVERIFY(!Results().contains(QStringLiteral("前の結果")));
      QCOMPARE(wb().View, ViewMode::Result);
    } else {
      QTest::qWait(50);
      QCOMPARE(Results(), QString::fromUtf8(kOld));  // kept whole, nothing under it
      QCOMPARE(wb().View, ViewMode::Sheet);
    }
    if (!path.isEmpty()) {
      QFile saved(path);
      QVERIFY(saved.open(QIODevice::ReadOnly));
      QCOMPARE(QString::fromUtf8(saved.readAll()), QStringLiteral("<<< 前の結果 >>>\n"));
    }
    QCOMPARE(modal_->Boxes.size(), size_t(1));  // no other message
  }

  void cancelling_the_option_dialog_keeps_the_results() {
    modal_->Answers = {QMessageBox::Discard};
    QVERIFY(ClickMenuItem(*frame_, cmd::OneWayAnova));
    QTRY_COMPARE(modal_->OtherDialogs.size(), qsizetype(1));  // the option dialog, refused
    QTest::qWait(50);
    QCOMPARE(Results(), QString::fromUtf8(kOld));
    QVERIFY(!frame_->Action(cmd::Undo)->isEnabled());
    modal_->Unexpected = 0;  // the option dialog was refused on purpose
  }

  void ctrl_z_brings_back_the_results_a_refused_analysis_cleared() {
    wb().SetCurrentCell(0, 1);  // the label column: refused once the results are cleared
    modal_->Answers = {QMessageBox::Discard};
    QVERIFY(ClickMenuItem(*frame_, cmd::Descriptive));
    QTRY_COMPARE(modal_->Boxes.size(), size_t(2));
    QCOMPARE(modal_->Boxes[1].Text, QStringLiteral("計算したい列を選択してください。"));
    QVERIFY(wb().Results.IsEmpty());
    frame_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
    QTest::keyClick(frame_->Back(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(Results(), QString::fromUtf8(kOld));
  }
};

QTEST_MAIN(SaveFirstQuestionTest)
#include "tst_save_first_question.moc"
