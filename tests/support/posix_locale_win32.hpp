// The POSIX locale calls that the fuzz checks read numbers with, for the Windows build of
// the tests: nothing there changes the process locale, so the plain call reads in "C".
#pragma once

#include <cstdlib>

using locale_t = int;
inline constexpr int LC_ALL_MASK = 0;
inline locale_t newlocale(int, const char*, locale_t) {
  return 0;
}
inline double strtod_l(const char* text, char** end, locale_t) {
  return std::strtod(text, end);
}
