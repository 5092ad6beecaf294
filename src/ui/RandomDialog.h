// Options of the random number table: the numbers of groups and repetitions, as typed.
#pragma once
#include "ui/DialogCommon.h"

class QLineEdit;

namespace dalvora {

struct RandomSettings;

class RandomDialog : public DialogCommon {
  Q_OBJECT
 public:
  RandomDialog(QWidget* parent, const RandomSettings& settings);
  void Store(RandomSettings& settings) const;

 private:
  QLineEdit* groups_;
  QLineEdit* repetitions_;
};

}  // namespace dalvora
