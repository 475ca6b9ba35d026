// Memory on POSIX systems: transparent huge pages asked for by madvise, which a system
// without them refuses harmlessly, and anonymous mappings that munmap hands back at once.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "urna/memoria.hpp"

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

void* prendiPagine(size_t byte) {
  void* p = mmap(nullptr, byte, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void rendiPagine(void* inizio, size_t byte) {
  munmap(inizio, byte);
}
