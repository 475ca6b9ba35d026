// The count on the fly of a list's distinct values, as long as they are few enough for it:
// the first way a table with more than 900 samples is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "urna/tabelle/chiavi.hpp"
#include "urna/tabelle/frequenze.hpp"

namespace campioni {

// An empty slot of a count: no value has this key (the two zeros share one), so a slot
// whose key is a value's is that value's, with no other test.
inline constexpr uint64_t kVuoto = kChiaveZero - 1;

// Counts distinct values with exact float equality in a flat open-addressing table, while
// their number stays small enough.
struct Conteggio {
  std::vector<uint64_t> slot = std::vector<uint64_t>(1024, kVuoto);  // frequency high, key low
  size_t usati = 0;
  size_t maxSlot = size_t{1} << 18;     // twice the distinct values it may hold
  size_t totale = 0;                    // the values to be counted in all, 0 when not known
  size_t visti = 0;                     // the values counted so far
  bool valido = true;                   // false once there were too many
  PrimoZero zero = PrimoZero::nessuno;  // the sign its row of zero shows
};

// A count of at most `maxDistinti` distinct values among `totale` (0: not known).
Conteggio apriConteggio(size_t maxDistinti, size_t totale = 0);
// Counts the values; false (and the count is given up) beyond the capacity, or as soon as
// the distinct values met so far are a large share of them and, in proportion to all
// values, many times the capacity. `visti` then tells how many values it holds: a count
// given up within a call holds those up to the one that filled it.
bool conta(Conteggio& c, const float* v, size_t len);
// The ascending table of the values counted.
void chiudi(const Conteggio& c, Tabella& rows);
// The key of each distinct value counted, with its frequency.
template <class Fn>
void perChiavi(const Conteggio& c, Fn&& fn) {
  for (const uint64_t s : c.slot) {
    if (s == kVuoto) continue;
    fn(static_cast<uint32_t>(s), static_cast<uint32_t>(s >> 32));
  }
}

}  // namespace campioni
