#include "ui/Help.h"

namespace dalvora {

// A stand-in until the help window is built.
void ShowHelp(QWidget*, int) {}

}  // namespace dalvora
