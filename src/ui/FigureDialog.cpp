#include "ui/FigureDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

#include "graphs/layout/FigurePlan.h"

namespace dalvora {

FigureDialog::FigureDialog(QWidget* parent, const FigureSettings& settings, bool png)
    : DialogCommon(parent, QStringLiteral("図の設定"), 232, 104, kHelp) {
  auto label = [this](const QString& text, int y) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Place(l, 10, y, 100, 12);
    return l;
  };
  auto millimetres = [this](const char* name, double value, int y) {
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(20.0, 1000.0);
    spin->setDecimals(1);
    spin->setValue(value);
    Place(spin, 112, y, 48, 12);
    return spin;
  };
  // Each label names its field for assistive technology.
  QLabel* widthLabel = label(QStringLiteral("幅（mm）"), 8);
  width_ = millimetres("width", settings.WidthMm, 8);
  widthLabel->setBuddy(width_);
  QLabel* heightLabel = label(QStringLiteral("高さ（mm）"), 26);
  height_ = millimetres("height", settings.HeightMm, 26);
  heightLabel->setBuddy(height_);

  QLabel* dpiLabel = label(QStringLiteral("解像度（PNG、dpi）"), 44);
  dpi_ = new QSpinBox(this);
  dpiLabel->setBuddy(dpi_);
  dpi_->setObjectName(QStringLiteral("dpi"));
  dpi_->setRange(50, 2400);
  dpi_->setValue(settings.Dpi);
  dpi_->setEnabled(png);
  Place(dpi_, 112, 44, 48, 12);

  QLabel* sizeLabel = label(QStringLiteral("文字の大きさ（ポイント）"), 62);
  fontSize_ = new QDoubleSpinBox(this);
  sizeLabel->setBuddy(fontSize_);
  fontSize_->setObjectName(QStringLiteral("fontSize"));
  fontSize_->setRange(4.0, 36.0);
  fontSize_->setDecimals(1);
  fontSize_->setValue(settings.FontPt);
  Place(fontSize_, 112, 62, 48, 12);

  QLabel* faceLabel = label(QStringLiteral("書体"), 80);
  face_ = new QComboBox(this);
  faceLabel->setBuddy(face_);
  face_->setObjectName(QStringLiteral("face"));
  face_->addItem(QStringLiteral("IPA明朝"), int(FigureSettings::Mincho));
  face_->addItem(QStringLiteral("IPAゴシック"), int(FigureSettings::Gothic));
  face_->setCurrentIndex(settings.FontFace == FigureSettings::Gothic ? 1 : 0);
  Place(face_, 112, 80, 60, 12);

  AddOkCancelHelp(176, 6, 176, 24, 176, 42);
}

void FigureDialog::Store(FigureSettings& settings) const {
  settings.WidthMm = width_->value();
  settings.HeightMm = height_->value();
  settings.Dpi = dpi_->value();
  settings.FontPt = fontSize_->value();
  settings.FontFace = face_->currentData().toInt();
}

}  // namespace dalvora
