// What the builders of the tables with many rows share: the rows they make of keys, the
// first zero met, and a table's storage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "urna/memoria.hpp"
#include "urna/tabelle/chiavi.hpp"
#include "urna/tabelle/frequenze.hpp"

namespace campioni {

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
