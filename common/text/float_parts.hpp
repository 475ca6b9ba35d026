// A float's bits, and a float taken apart into its sign, whole mantissa and binary exponent:
// what the frequency tables' keys, the exact decimal format and the exact sums of the
// statistics all start from.
#pragma once

#include <bit>
#include <cstdint>

// A float's bits and the float of given bits, the one form of both conversions. The
// browser build's standard library (Emscripten's libc++) has no std::bit_cast yet; the
// compiler's builtin it is made of stands in there.
constexpr uint32_t bitsOf(float value) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<uint32_t>(value);
#else
  return __builtin_bit_cast(uint32_t, value);
#endif
}

constexpr float floatOf(uint32_t bits) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<float>(bits);
#else
  return __builtin_bit_cast(float, bits);
#endif
}

struct FloatParts {
  bool negative;
  bool finite;        // false for the infinities and NaN, whose mantissa and exponent mean nothing
  uint32_t mantissa;  // with the leading bit of the normal floats; below 2^24
  int exponent;       // the value is mantissa * 2^exponent; subnormals share -149
};

constexpr FloatParts floatParts(float value) {
  const uint32_t bits = bitsOf(value);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const uint32_t fraction = bits & 0x7FFFFF;
  return {(bits >> 31) != 0, field != 0xFF, field == 0 ? fraction : (fraction | 0x800000u),
          (field == 0 ? 1 : field) - 150};
}
