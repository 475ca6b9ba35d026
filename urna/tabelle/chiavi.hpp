// Float values as integer keys for the frequency tables, the one form a value has between
// the list it comes from and the row it ends in: exact float equality as equality of keys,
// the floats' order as the keys' order, the hash of a key, and the sign of the zero a row
// of zero shows.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/text/float_parts.hpp"

namespace campioni {

// The key of the two zeros, which are one value.
inline constexpr uint32_t kChiaveZero = 0x80000000u;

// A float's bits turned into an unsigned key with the numeric order of the floats; both
// zeros take the key of the positive one, every other float a key of its own.
inline uint32_t chiave(float x) {
  const uint32_t u = bitsOf(x);
  if ((u << 1) == 0) return kChiaveZero;
  return (u & 0x80000000u) != 0 ? ~u : (u | 0x80000000u);
}

// Which zero a table met first, if any: its row of zero shows that one's sign.
enum class PrimoZero : uint8_t { nessuno, positivo, negativo };

// A zero met: the first one stays.
inline void nota(PrimoZero& primo, float zero) {
  if (primo == PrimoZero::nessuno)
    primo = std::signbit(zero) ? PrimoZero::negativo : PrimoZero::positivo;
}

// The first zero among `len` values, unless one was met before.
inline void nota(PrimoZero& primo, const float* v, size_t len) {
  if (primo != PrimoZero::nessuno) return;
  for (size_t i = 0; i < len; ++i) {
    if (v[i] == 0) {
      nota(primo, v[i]);
      return;
    }
  }
}

// The first zero of values that came earlier, unless one was met before.
inline void nota(PrimoZero& primo, PrimoZero prima) {
  if (primo == PrimoZero::nessuno) primo = prima;
}

// The float of a key: the key of zero gives the zero met first.
inline float valoreDi(uint32_t key, PrimoZero primo) {
  if (key == kChiaveZero) return primo == PrimoZero::negativo ? -0.0f : 0.0f;
  return floatOf((key & 0x80000000u) != 0 ? (key & 0x7FFFFFFFu) : ~key);
}

inline uint32_t hashDi(uint32_t key, int shift) {
  return (key * 0x9E3779B1u) >> shift;
}

}  // namespace campioni
