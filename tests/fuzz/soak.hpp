// The soak loop: many random complete dialogues in one process, with the heap in use and
// the peak resident size measured after a warm-up and again at the end.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
inline constexpr bool kUnderAsan = true;
#else
inline constexpr bool kUnderAsan = false;
#endif

namespace soak {

// Bytes the program's allocations hold right now. Under AddressSanitizer malloc is its own,
// and it keeps the exact count; elsewhere the C library's arena figures give it.
inline size_t heapInUse() {
#if defined(SOAK_UNDER_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
  const struct mallinfo info = mallinfo();  // WebAssembly's C library has only the older form
  return static_cast<size_t>(info.uordblks) + static_cast<size_t>(info.hblkhd);
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

inline long peakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs `dialogues` dialogues from one fixed seed. Between dialogues nothing of the last one
// may stay on the heap, and the peak resident size may not grow after the warm-up. Under
// AddressSanitizer the resident size is left out: freed memory waits in its quarantine, so
// the peak there grows by design whatever the program does.
inline void run(int dialogues, const std::function<void(std::mt19937&)>& dialogue) {
  constexpr int kWarmUp = 300;
  constexpr size_t kHeapSlack = 16 << 10;
  constexpr long kPeakSlackKiB = 1024;
  std::mt19937 random(20240601);
  size_t heapAfterWarmUp = 0;
  size_t heapMost = 0;
  long peakAfterWarmUp = 0;
  for (int i = 0; i < dialogues; ++i) {
    dialogue(random);
    if (testing::Test::HasFailure()) return;  // one broken dialogue is enough to show
    if (i + 1 == kWarmUp) {
      heapAfterWarmUp = heapInUse();
      peakAfterWarmUp = peakResidentKiB();
    } else if (i + 1 > kWarmUp) {
      heapMost = std::max(heapMost, heapInUse());
    }
  }
  ASSERT_GT(dialogues, kWarmUp);
  EXPECT_LE(heapMost, heapAfterWarmUp + kHeapSlack)
      << "heap in use after the warm-up " << heapAfterWarmUp << " bytes, later up to " << heapMost;
  if (!kUnderAsan) {
    EXPECT_LE(peakResidentKiB(), peakAfterWarmUp + kPeakSlackKiB)
        << "peak resident size after the warm-up " << peakAfterWarmUp << " KiB";
  }
}

template <typename T>
T pick(std::mt19937& random, std::initializer_list<T> choices) {
  std::uniform_int_distribution<size_t> index(0, choices.size() - 1);
  return choices.begin()[index(random)];
}

inline int between(std::mt19937& random, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(random);
}

inline bool chance(std::mt19937& random, int percent) {
  return between(random, 1, 100) <= percent;
}

}  // namespace soak
