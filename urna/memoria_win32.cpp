// Large pages on Windows need a privilege that a program of a course does not hold, so the
// storage keeps the system's ordinary pages.
#include "memoria.hpp"

void pagineGrandi(void*, size_t) {}
