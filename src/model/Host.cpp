#include "model/Host.h"

#include <chrono>

namespace dalvora {

std::uint64_t Host::RandomSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace dalvora
