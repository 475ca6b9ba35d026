// Float output: the exact binary value is expanded in decimal, then rounded half away from
// zero by hand (the C library rounds exact ties to even, which the programs' format does not).
#include "format.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Adds one unit at the last digit of a string of decimal digits; true when it carried out.
bool roundUp(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

void dropTrailingZeros(std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return;
  size_t end = text.size();
  while (end > point + 1 && text[end - 1] == '0') --end;
  if (end == point + 1) end = point;
  text.resize(end);
}

}  // namespace

std::string formatFloat(float value) {
  const double exact = value;  // every float is exactly a double
  const std::string sign = std::signbit(exact) ? "-" : "";
  if (std::isnan(exact)) return sign + "nan";
  if (std::isinf(exact)) return sign + "inf";

  // A float's exact value has at most 39 integer and 149 fractional digits.
  char buffer[256];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(exact),
                                    std::chars_format::fixed, 160);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);

  int e = 0;
  size_t firstSignificant = 0;  // index into whole+fraction of the leading digit
  const std::string all = std::string(whole) + std::string(fraction);
  if (whole != "0") {
    e = static_cast<int>(whole.size()) - 1;
  } else {
    const size_t nonZero = fraction.find_first_not_of('0');
    if (nonZero == std::string_view::npos) return sign + "0";
    e = -static_cast<int>(nonZero) - 1;
    firstSignificant = whole.size() + nonZero;
  }

  std::string out;
  if (e >= -4 && e <= 6) {
    std::string digits = std::string(whole) + std::string(fraction.substr(0, 6));
    if (fraction[6] >= '5') roundUp(digits);
    out = digits.substr(0, digits.size() - 6) + "." + digits.substr(digits.size() - 6);
  } else {
    std::string digits = all.substr(firstSignificant, 7);
    if (all[firstSignificant + 7] >= '5' && roundUp(digits)) {
      digits.pop_back();  // 9.9999995 became 10.000000: one more power of ten
      ++e;
    }
    out = digits.substr(0, 1) + "." + digits.substr(1);
    dropTrailingZeros(out);
    const int magnitude = std::abs(e);
    out += e < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return sign + out;
  }
  dropTrailingZeros(out);
  return sign + out;
}

std::string formatInt(int64_t value) {
  return std::to_string(value);
}
