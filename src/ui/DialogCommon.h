// The look and manner shared by all of the program's own dialogs.
#pragma once
#include <QDialog>
#include <QRect>

class QDialogButtonBox;
class QPushButton;

namespace dalvora {

// Dialog units to pixels with a font's average character size, the way
// dialog templates are laid out: 4 units per average character width (that
// of the Latin letters, rounded), 8 per character height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const;
  int Y(int units) const;
  QRect Rect(int x, int y, int w, int h) const { return QRect(X(x), Y(y), X(w), Y(h)); }

 private:
  int avgCharWidth_;
  int charHeight_;
};

// Centred on the screen, light grey, a raised one-pixel edge, a Help button
// that opens the dialog's help page; controls are placed in dialog units.
class DialogCommon : public QDialog {
  Q_OBJECT
 public:
  // Help context numbers of the dialogs.
  static constexpr int kOneFactorHelp = 200;
  static constexpr int kAnova1Help = 210;
  static constexpr int kAnova3Help = 220;
  static constexpr int kAnova2Help = 230;
  static constexpr int kRandomHelp = 240;
  static constexpr int kKyokusenHelp = 250;
  static constexpr int kDataSetHelp = 260;

  // The client area is widthUnits x heightUnits dialog units.
  DialogCommon(QWidget* parent, const QString& title, int widthUnits, int heightUnits,
               int helpContext);

  int HelpContext() const { return helpContext_; }

  // OK, キャンセル and ヘルプ on the standard buttons of a button box.
  static void NameButtons(QDialogButtonBox& box);

  // Dialog units to pixels with the dialog's font.
  int UnitsToX(int units) const { return units_.X(units); }
  int UnitsToY(int units) const { return units_.Y(units); }
  QRect UnitsRect(int x, int y, int w, int h) const { return units_.Rect(x, y, w, h); }

 protected:
  // Adds a push button at a place in dialog units.
  QPushButton* AddButton(const QString& text, int x, int y, int w, int h);
  // The OK, Cancel and Help row, OK being the default button.
  void AddOkCancelHelp(int okX, int cancelX, int helpX, int y) {
    AddOkCancelHelp(okX, y, cancelX, y, helpX, y);
  }
  void AddOkCancelHelp(int okX, int okY, int cancelX, int cancelY, int helpX, int helpY);
  // Places a widget made by the subclass.
  void Place(QWidget* widget, int x, int y, int w, int h) const;

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CentreOnScreen();
  void WidenCutTexts();

  int helpContext_;
  DialogUnits units_;
};

}  // namespace dalvora
