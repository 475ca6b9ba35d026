// A float's bit pattern, for tests that compare floats bit for bit (the sign of zero and
// every last bit included). Through memcpy, as every standard library here can.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t floatBits(float x) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
