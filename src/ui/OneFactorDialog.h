// cmd::OneFactorSetting: moves sheet columns into and out of the groups of the one-factor design.
#pragma once
#include "ui/DialogCommon.h"

class QListWidget;

namespace dalvora {

class Workbook;

// The buttons change the group flags at once; Finish keeps or undoes them.
class OneFactorDialog : public DialogCommon {
  Q_OBJECT
 public:
  OneFactorDialog(Workbook& wb, QWidget* parent);

  // Fills both lists from the workbook, each with its first item selected.
  void Fill();
  // OK commits the flags (and marks the workbook changed); Cancel restores
  // the committed ones. Returns whether it was OK.
  bool Finish(int result);
  // Fill, run modally, Finish.
  bool Run();

  void MoveIn();   // "->"
  void MoveOut();  // "<-"

  // The column number of an item text "第%d列：...", or 0 when it names none.
  static int ColumnOfItem(const QString& text);
  static QString ItemText(const Workbook& wb, int col);

 private:
  Workbook& wb_;
  QListWidget* all_;
  QListWidget* groups_;
};

}  // namespace dalvora
