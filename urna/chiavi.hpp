// Float values as integer keys for the frequency tables: exact float equality as bits, the
// hash of a key, and the order of the rows by value, shared by the ways a table is made.
#pragma once

#include <array>
#include <cstdint>

#include "common/text/float_parts.hpp"

namespace campioni {

// Exact float equality as bits: the two zeros are one value, every other float its own.
inline uint32_t canonico(float x) {
  const uint32_t bits = bitsOf(x);
  return (bits << 1) == 0 ? 0u : bits;
}

inline uint32_t hashDi(uint32_t key, int shift) {
  return (key * 0x9E3779B1u) >> shift;
}

inline bool minoreValore(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  return a[0] < b[0];
}

}  // namespace campioni
