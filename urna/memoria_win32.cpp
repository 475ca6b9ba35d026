// Memory on Windows: large pages need a privilege that a program of a course does not hold,
// so the storage keeps the system's ordinary pages; pieces come from VirtualAlloc.
#include <windows.h>

#include <new>

#include "urna/memoria.hpp"

void pagineGrandi(void*, size_t) {}

void* prendiPagine(size_t byte) {
  void* p = VirtualAlloc(nullptr, byte, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void rendiPagine(void* inizio, size_t) {
  VirtualFree(inizio, 0, MEM_RELEASE);
}
