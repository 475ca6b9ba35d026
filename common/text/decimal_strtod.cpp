// Decimal text to double through the C library's strtod, for standard libraries without a
// floating-point std::from_chars. The C library here (musl) rounds correctly and reads the
// point as '.' whatever the locale, so the numbers are bit for bit those of from_chars.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/text/decimal.hpp"

bool decimalToDouble(std::string_view text, double& value) {
  const std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  errno = 0;
  const double got = std::strtod(copy.c_str(), &end);
  // from_chars keeps a subnormal result; only infinity and a flush to zero are out of range.
  if (errno == ERANGE && (std::isinf(got) || got == 0.0)) return false;
  value = end == copy.c_str() + copy.size() ? got : 0.0;  // the caller matched the whole text
  return true;
}
