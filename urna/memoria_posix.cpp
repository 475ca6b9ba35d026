// Large pages on POSIX systems: transparent huge pages asked for by madvise, which a system
// without them refuses harmlessly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "memoria.hpp"

void pagineGrandi(void* inizio, size_t byte) {
#ifdef MADV_HUGEPAGE
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<uintptr_t>(inizio) + page - 1) / page * page;
  const auto to = (reinterpret_cast<uintptr_t>(inizio) + byte) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)inizio;
  (void)byte;
#endif
}
