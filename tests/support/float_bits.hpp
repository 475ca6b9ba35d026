// A float's bit pattern, for tests that compare floats bit for bit (the sign of zero and
// every last bit included).
#pragma once

#include <bit>
#include <cstdint>

inline uint32_t floatBits(float x) {
  return std::bit_cast<uint32_t>(x);
}
