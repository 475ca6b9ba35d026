// Float values as integer keys for the frequency tables: exact float equality as bits and
// the hash of a key, shared by the ways a table is made.
#pragma once

#include <cstdint>

#include "common/text/float_parts.hpp"

namespace campioni {

// Exact float equality as bits: the two zeros are one value, every other float its own.
inline uint32_t canonico(float x) {
  const uint32_t bits = bitsOf(x);
  return (bits << 1) == 0 ? 0u : bits;
}

// Float bits turned into unsigned keys with the numeric order of the floats; both zeros
// take the key of the positive one, as they are one value.
inline uint32_t chiave(float x) {
  const uint32_t u = bitsOf(x);
  if ((u << 1) == 0) return 0x80000000u;
  return (u & 0x80000000u) != 0 ? ~u : (u | 0x80000000u);
}

inline float valoreDi(uint32_t key) {
  const uint32_t u = (key & 0x80000000u) != 0 ? (key & 0x7FFFFFFFu) : ~key;
  return floatOf(u);
}

inline uint32_t hashDi(uint32_t key, int shift) {
  return (key * 0x9E3779B1u) >> shift;
}

}  // namespace campioni
