// The count on the fly of a list's distinct values in a flat open-addressing table, given up
// as soon as the values are too many for it.
#include "urna/tabelle/conteggio.hpp"

#include <algorithm>
#include <bit>

#include "urna/tabelle/righe.hpp"

namespace campioni {

Conteggio apriConteggio(size_t maxDistinti, size_t totale) {
  Conteggio c;
  c.totale = totale;
  c.maxSlot = c.slot.size();
  while (c.maxSlot < 2 * maxDistinti) c.maxSlot *= 2;
  return c;
}

namespace {

bool cresci(Conteggio& c) {
  // Four times larger, but never beyond the capacity, which is then reached exactly.
  const size_t size = std::min(c.slot.size() * 4, c.maxSlot);
  if (size == c.slot.size()) return false;
  std::vector<uint64_t> nuovo(size, kVuoto);
  const int shift = 32 - std::countr_zero(size);
  const size_t mask = size - 1;
  for (const uint64_t s : c.slot) {
    if (s == kVuoto) continue;
    size_t h = hashDi(static_cast<uint32_t>(s), shift);
    while (nuovo[h] != kVuoto) h = (h + 1) & mask;
    nuovo[h] = s;
  }
  c.slot.swap(nuovo);
  return true;
}

}  // namespace

bool conta(Conteggio& c, const float* v, size_t len) {
  if (!c.valido) return false;
  constexpr uint64_t kUno = uint64_t{1} << 32;
  size_t mask = c.slot.size() - 1;
  int shift = 32 - std::countr_zero(c.slot.size());
  uint64_t* slot = c.slot.data();
  for (size_t i = 0; i < len; ++i) {
    const uint32_t key = chiave(v[i]);
    size_t h = hashDi(key, shift);
    for (;;) {
      const uint64_t s = slot[h];
      if (static_cast<uint32_t>(s) == key) {
        slot[h] = s + kUno;
        break;
      }
      if (s == kVuoto) {
        // A value's first occurrence makes its slot: a zero's is the first zero met.
        if (key == kChiaveZero) nota(c.zero, v[i]);
        slot[h] = key | kUno;
        if (++c.usati * 2 > c.slot.size()) {
          if (!cresci(c)) {
            c.visti += i + 1;
            c.valido = false;
            return false;
          }
          mask = c.slot.size() - 1;
          shift = 32 - std::countr_zero(c.slot.size());
          slot = c.slot.data();
        }
        break;
      }
      h = (h + 1) & mask;
    }
  }
  // Once 2^16 values have been met, a quarter of them or more distinct, and in proportion
  // four times the capacity or more to come, the count will not hold: it is given up then
  // rather than at the capacity, far into the work. A smaller share is left to go on, as
  // it is the share that falls as the values repeat.
  c.visti += len;
  if (c.totale > 0 && c.visti >= 65536 && 4 * c.usati >= c.visti &&
      static_cast<double>(c.usati) * static_cast<double>(c.totale) >
          2.0 * static_cast<double>(c.maxSlot) * static_cast<double>(c.visti)) {
    c.valido = false;
    return false;
  }
  return true;
}

void chiudi(const Conteggio& c, Tabella& rows) {
  rows.clear();
  rows.reserve(c.usati);
  perChiavi(c, [&c, &rows](uint32_t key, uint32_t f) { rows.push_back(rigaDi(c.zero, key, f)); });
  std::sort(rows.begin(), rows.end(), minoreValore);
}

}  // namespace campioni
