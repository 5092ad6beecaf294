/*
 * Hands each libFuzzer input to FuzzAnalyses and aborts on false.
 */
#include <cstdlib>

#include "FuzzAnalyses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!dalvora::fuzz::FuzzAnalyses({reinterpret_cast<const char*>(data), size})) std::abort();
  return 0;
}
