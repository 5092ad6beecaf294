// Dalvora, the desktop program.
#include "io/SaveSignals.h"
#include "ui/DalvoraApp.h"

int main(int argc, char** argv) {
  dalvora::ProtectSavesFromSignals();
  dalvora::DalvoraApp app(argc, argv);
  return app.Run();
}
