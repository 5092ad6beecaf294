// The Qt host: message boxes with the given captions and buttons, and a
// message asked for in the middle of a paint shown once the paint is over.
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/QtHost.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {
// A view that, like a graph with unusable data, reports while it paints.
class ComplainingView : public QWidget {
 public:
  ComplainingView(Host& host, QWidget* parent) : QWidget(parent), host_(host) {}
  int complaintsLeft = 1;  // a real view leaves its view after complaining
  bool boxDuringPaint = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (complaintsLeft <= 0) return;
    --complaintsLeft;
    host_.Tell("Ｘ、Ｙが対応するデータになっていません。");
    if (QApplication::activeModalWidget()) boxDuringPaint = true;
  }

 private:
  Host& host_;
};
}  // namespace

class QtHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetUpProgramFonts(); }

  void message_boxes_carry_the_given_caption_and_buttons_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");
    QTest::newRow("user error: no title text") << "" << int(Buttons::Ok) << "Dalvora" << int(QMessageBox::Ok);
    QTest::newRow("question") << "Dalvora" << int(Buttons::OkCancel) << "Dalvora"
                              << int(QMessageBox::Ok | QMessageBox::Cancel);
    QTest::newRow("unsaved changes") << "Dalvora" << int(Buttons::YesNoCancel) << "Dalvora"
                                     << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  }
  void message_boxes_carry_the_given_caption_and_buttons() {
    QFETCH(QString, caption);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, buttons);
    auto box = QtHost::MakeMessageBox(nullptr, "テキスト", caption.toStdString(), Buttons(kind));
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->text(), QStringLiteral("テキスト"));
    QCOMPARE(int(box->standardButtons()), buttons);
  }

  void ask_returns_the_button_pressed() {
    ModalDriver modal;
    BackWindow back;
    Host& host = back.HostSeam();
    modal.Answers = {QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel};
    QCOMPARE(host.Ask("q", "Dalvora", Buttons::YesNoCancel), Answer::No);
    QCOMPARE(host.Ask("q", "Dalvora", Buttons::OkCancel), Answer::Ok);
    QCOMPARE(host.Ask("q", "Dalvora", Buttons::OkCancel), Answer::Cancel);
  }

  void a_message_from_inside_a_paint_waits_for_the_paint_to_end() {
    ModalDriver modal;
    BackWindow back;
    back.resize(400, 300);
    auto* view = new ComplainingView(back.HostSeam(), &back);
    view->setGeometry(0, 18, 400, 282);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    QTRY_COMPARE(modal.Boxes.size(), size_t(1));
    QVERIFY(!view->boxDuringPaint);
    QCOMPARE(modal.Boxes[0].Text, QStringLiteral("Ｘ、Ｙが対応するデータになっていません。"));
    // Two paints before the box comes up still give one box.
    modal.Boxes.clear();
    view->complaintsLeft = 2;
    view->repaint();
    view->repaint();
    QTRY_COMPARE(modal.Boxes.size(), size_t(1));
    QTest::qWait(30);
    QCOMPARE(modal.Boxes.size(), size_t(1));
  }
};

QTEST_MAIN(QtHostTest)
#include "tst_qt_host.moc"
