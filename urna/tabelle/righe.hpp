// What the count and the builders of the tables with many rows share: the rows they make
// of keys and a table's storage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "urna/memoria.hpp"
#include "urna/tabelle/chiavi.hpp"
#include "urna/tabelle/frequenze.hpp"

namespace campioni {

// The row of a key and its frequency; the key of zero shows the sign of the first zero.
inline Riga rigaDi(PrimoZero primo, uint32_t key, uint32_t frequenza) {
  return {valoreDi(key, primo), static_cast<float>(frequenza)};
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
