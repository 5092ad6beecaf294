// Heap accounting for the memory benchmarks: every operator new block carries
// its size in front, so the live and peak byte counts are exact. Include it in
// exactly one file of a benchmark program, since it replaces the global
// operator new and delete.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_live{0}, g_peak{0};
inline constexpr size_t kHeapHeader = 16;
}  // namespace bench

void* operator new(size_t n) {
  void* p = std::malloc(n + bench::kHeapHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  long long live = bench::g_live += static_cast<long long>(n);
  long long peak = bench::g_peak.load();
  while (live > peak && !bench::g_peak.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(p) + bench::kHeapHeader;
}
// GCC sees new and free meet once operator delete is inlined; they are a pair here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Nor does it see that the size in front of a heap block is ours.
#pragma GCC diagnostic ignored "-Warray-bounds"
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - bench::kHeapHeader;
  bench::g_live -= static_cast<long long>(*reinterpret_cast<size_t*>(base));
  std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
