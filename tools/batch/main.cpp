// dalvora-batch: the analyses of Dalvora from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "BatchRunner.h"
#include "io/SaveSignals.h"

int main(int argc, char** argv) {
  dalvora::ProtectSavesFromSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  return dalvora::batch::RunBatch(args, std::cout, std::cerr);
}
