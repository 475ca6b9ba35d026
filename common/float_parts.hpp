// A float taken apart into its sign, whole mantissa and binary exponent: what the exact
// decimal format and the exact sums of the statistics both start from.
#pragma once

#include <bit>
#include <cstdint>

struct FloatParts {
  bool negative;
  bool finite;        // false for the infinities and NaN, whose mantissa and exponent mean nothing
  uint32_t mantissa;  // with the leading bit of the normal floats; below 2^24
  int exponent;       // the value is mantissa * 2^exponent; subnormals share -149
};

constexpr FloatParts floatParts(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const uint32_t fraction = bits & 0x7FFFFF;
  return {(bits >> 31) != 0, field != 0xFF, field == 0 ? fraction : (fraction | 0x800000u),
          (field == 0 ? 1 : field) - 150};
}
