#include "ui/DalvoraAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ui/DialogCommon.h"
#include "ui/ToolIcons.h"

#ifndef DALVORA_PRODUCT_NAME
// Used only when the build defines no name of its own.
#define DALVORA_PRODUCT_NAME "Dalvora"
#endif

namespace dalvora {

ProjectRCVersion ProjectRCVersion::OfThisProgram() {
  return {QStringLiteral(DALVORA_PRODUCT_NAME), QStringLiteral(DALVORA_VERSION),
          QStringLiteral(DALVORA_COPYRIGHT), QString()};
}

DalvoraAboutDlg::DalvoraAboutDlg(QWidget* parent, const ProjectRCVersion& version)
    : QDialog(parent),
      version_(new QLabel(QStringLiteral("Version"), this)),
      copyright_(new QLabel(this)),
      special_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Dalvora プログラムについて"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(p);

  // The label's initial "Version" becomes the middle word: Dalvora and 2.0 give "Dalvora Version
  // 2.0". If either part is empty, the label stays at "Version".
  if (!version.ProductName.isEmpty() && !version.ProductVersion.isEmpty())
    version_->setText(QStringLiteral("%1 %2 %3").arg(version.ProductName, version_->text(),
                                                    version.ProductVersion));
  if (!version.LegalCopyright.isEmpty()) copyright_->setText(version.LegalCopyright);
  if (!version.SpecialBuild.isEmpty()) special_->setText(version.SpecialBuild);
  copyright_->setWordWrap(true);
  copyright_->setMinimumHeight(2 * fontMetrics().lineSpacing());
  special_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  auto* name = new QLabel(QStringLiteral("Dalvora"), this);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  name->setFont(big);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  DialogCommon::NameButtons(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setHorizontalSpacing(14);
  layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  layout->addWidget(name, 0, 1);
  layout->addWidget(version_, 1, 1);
  layout->addWidget(copyright_, 2, 1);
  layout->addWidget(special_, 3, 1);
  layout->addWidget(buttons, 4, 0, 1, 2);
  setMinimumWidth(340);
}

QString DalvoraAboutDlg::VersionText() const { return version_->text(); }
QString DalvoraAboutDlg::CopyrightText() const { return copyright_->text(); }
QString DalvoraAboutDlg::SpecialBuildText() const { return special_->text(); }

void DalvoraAboutDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen()) {
    // The work area's own origin is added because it need not be 0 on a second screen or beside a
    // panel. An area 1920 wide from x = 0 puts a box 340 wide at 790.
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

void DalvoraAboutDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // A one-pixel raised edge along the client area.
  QPainter painter(this);
  const int w = width(), h = height();
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, h - 1, 0, 0);
  painter.drawLine(0, 0, w - 1, 0);
  // Dark goes on after light, so the top right and bottom left corners, which both pairs of lines
  // cover, end up dark.
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(w - 1, 0, w - 1, h - 1);
  painter.drawLine(w - 1, h - 1, 0, h - 1);
}

}  // namespace dalvora
