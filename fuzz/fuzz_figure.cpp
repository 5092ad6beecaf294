/*
 * Hands each libFuzzer input to FuzzFigure and aborts on false.
 */
#include <cstdlib>

#include "FuzzFigure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!dalvora::fuzz::FuzzFigure({reinterpret_cast<const char*>(data), size})) std::abort();
  return 0;
}
