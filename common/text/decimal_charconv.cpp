// Decimal text to double through the standard library's std::from_chars, where the
// library has it for floating point: locale-free and correctly rounded.
#include <charconv>
#include <system_error>

#include "common/text/decimal.hpp"

bool decimalToDouble(std::string_view text, double& value) {
  double got = 0.0;
  const auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), got, std::chars_format::general);
  if (ec != std::errc{}) return false;
  value = ptr == text.data() + text.size() ? got : 0.0;  // the caller matched the whole text
  return true;
}
