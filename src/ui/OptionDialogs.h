// The option dialogs of the analyses and the one-factor setting dialog.
#pragma once
#include <vector>

#include "ui/ControlChoice.h"

class QWidget;

namespace dalvora {

struct CompareSettings;
struct CurveSettings;
struct OneWaySettings;
struct RandomSettings;
class Workbook;

// Each edits the settings only on OK and returns whether it was OK.
// groups: the flagged group columns, offered as Dunnett's control.
bool RunAnovaDialog1(QWidget* parent, OneWaySettings& settings,
                     const std::vector<ControlEntry>& groups = {});  // one-way (109)
bool RunAnovaDialog3(QWidget* parent, CompareSettings& settings);  // two-way without repetition (110)
bool RunAnovaDialog2(QWidget* parent, CompareSettings& settings);  // two-way with repetition (111)
bool RunKyokusenDialog(QWidget* parent, CurveSettings& settings);  // regression curve (120)
bool RunRandomDialog(QWidget* parent, RandomSettings& settings);   // random table (119)
// Command 124: the group columns of the one-factor design.
bool RunOneFactorDialog(QWidget* parent, Workbook& wb);

}  // namespace dalvora
