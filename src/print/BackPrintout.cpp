#include "print/BackPrintout.h"

namespace dalvora {

// A stand-in until the printout is built.
bool PrintCurrentView(QWidget*, BackWindow&) { return false; }

}  // namespace dalvora
