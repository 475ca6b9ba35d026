// What the builders of the tables with many rows share: the values as keys in the floats'
// order and back, the rows they make, and a table's storage.
#pragma once

#include <array>
#include <cstdint>

#include "urna/chiavi.hpp"
#include "urna/frequenze.hpp"
#include "urna/memoria.hpp"

namespace campioni {

using Riga = std::array<float, 2>;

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

// The row of a key and its frequency; the key of zero shows the sign of the first zero.
inline Riga rigaDi(float zeroPrimo, uint32_t key, uint32_t frequenza) {
  return {key == 0x80000000u ? zeroPrimo : valoreDi(key), static_cast<float>(frequenza)};
}

// The first zero among `len` values, unless one was met before.
inline void nota(bool& zero, float& zeroPrimo, const float* v, size_t len) {
  if (zero) return;
  for (size_t i = 0; i < len; ++i) {
    if (v[i] == 0) {
      zero = true;
      zeroPrimo = v[i];
      return;
    }
  }
}

// Room for exactly `righe` rows, on large pages where the system has them; a table with
// less room is emptied first.
inline void riserva(Tabella& rows, size_t righe) {
  if (rows.capacity() >= righe) return;
  Tabella().swap(rows);
  rows.reserve(righe);
  pagineGrandi(rows.data(), righe * sizeof rows[0]);
}

}  // namespace campioni
