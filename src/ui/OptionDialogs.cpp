#include "ui/OptionDialogs.h"

#include "model/Settings.h"
#include "model/Workbook.h"

namespace dalvora {

// Stand-ins until the dialogs are built: OK with the choices unchanged.
bool RunAnovaDialog1(QWidget*, OneWaySettings&) { return true; }
bool RunAnovaDialog3(QWidget*, CompareSettings&) { return true; }
bool RunAnovaDialog2(QWidget*, CompareSettings&) { return true; }
bool RunKyokusenDialog(QWidget*, CurveSettings&) { return true; }
bool RunRandomDialog(QWidget*, RandomSettings&) { return true; }
bool RunOneFactorDialog(QWidget*, Workbook&) { return false; }

}  // namespace dalvora
