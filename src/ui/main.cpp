// Dalvora, the desktop program.
#include "ui/DalvoraApp.h"

int main(int argc, char** argv) {
  dalvora::DalvoraApp app(argc, argv);
  return app.Run();
}
