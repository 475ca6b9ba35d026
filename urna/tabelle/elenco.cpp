// The table of a list short enough to hold whole: its values as keys, radix-sorted, then
// reduced to rows.
#include "urna/tabelle/elenco.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "urna/tabelle/righe.hpp"

namespace campioni {

namespace {

// The S keys of `a` sorted, with `b` as scratch: three passes of 11, 11 and 10 bits, least
// significant first, each skipped where all keys share its digit. Each digit's keys gather
// in lines of their own and go out 64 at a time: 2048 places written key by key would miss
// the cache and the page translations. Gives whichever of the two holds the sorted keys.
uint32_t* ordinaChiavi(uint32_t* a, uint32_t* b, size_t S) {
  constexpr int kBit = 11;
  constexpr uint32_t kCifre = uint32_t{1} << kBit;
  constexpr uint32_t kLinea = 64;
  std::vector<uint32_t> conta(3 * kCifre, 0);
  for (size_t i = 0; i < S; ++i) {
    const uint32_t k = a[i];
    ++conta[k & (kCifre - 1)];
    ++conta[kCifre + ((k >> kBit) & (kCifre - 1))];
    ++conta[2 * kCifre + (k >> (2 * kBit))];
  }
  std::vector<uint32_t> linee(size_t{kCifre} * kLinea), pieni(kCifre);
  uint32_t* from = a;
  uint32_t* to = b;
  for (int pass = 0; pass < 3; ++pass) {
    uint32_t* c = conta.data() + size_t{kCifre} * pass;
    const int shift = kBit * pass;
    if (c[(from[0] >> shift) & (kCifre - 1)] == S) continue;
    uint32_t at = 0;
    for (uint32_t d = 0; d < kCifre; ++d) {
      const uint32_t m = c[d];
      c[d] = at;
      at += m;
    }
    std::fill(pieni.begin(), pieni.end(), 0);
    for (size_t i = 0; i < S; ++i) {
      const uint32_t k = from[i];
      const uint32_t d = (k >> shift) & (kCifre - 1);
      uint32_t* linea = linee.data() + size_t{d} * kLinea;
      linea[pieni[d]++] = k;
      if (pieni[d] == kLinea) {
        std::memcpy(to + c[d], linea, sizeof linee[0] * kLinea);
        c[d] += kLinea;
        pieni[d] = 0;
      }
    }
    for (uint32_t d = 0; d < kCifre; ++d) {
      std::memcpy(to + c[d], linee.data() + size_t{d} * kLinea, sizeof linee[0] * pieni[d]);
    }
    std::swap(from, to);
  }
  return from;
}

// Sorted keys reduced in place to their runs: the distinct keys stay at the front of
// `k`, their counts go to `f`; gives how many. Without a branch on where a run ends, which
// runs of one to three keys would make a coin toss: the count of the current run is
// written at every step and the last write stands.
size_t corse(uint32_t* k, uint32_t* f, size_t m) {
  size_t r = 0;
  uint32_t conta = 1;
  uint32_t corrente = k[0];
  for (size_t j = 1; j < m; ++j) {
    const uint32_t key = k[j];
    const bool nuova = key != corrente;
    corrente = key;
    f[r] = conta;
    r += nuova;
    conta = nuova ? 1 : conta + 1;
    k[r] = key;
  }
  f[r] = conta;
  return r + 1;
}

// Storage for `n` keys, left uninitialised (it is written before it is read), on large
// pages where the system has them.
std::unique_ptr<uint32_t[]> nuoveChiavi(size_t n) {
  std::unique_ptr<uint32_t[]> p(new uint32_t[n]);
  pagineGrandi(p.get(), n * sizeof(uint32_t));
  return p;
}

// Room for at least `n` values, those held kept.
void spazio(Elenco& e, size_t n) {
  if (n <= e.posti) return;
  auto lista = nuoveChiavi(n);
  if (e.valori > 0) std::memcpy(lista.get(), e.lista.get(), e.valori * sizeof(uint32_t));
  e.lista = std::move(lista);
  e.posti = n;
}

}  // namespace

void prendi(Elenco& e, const float* v, size_t len) {
  if (e.valori + len > e.posti) spazio(e, std::max(2 * e.posti, e.valori + len));
  std::transform(v, v + len, e.lista.get() + e.valori, [](float x) { return chiave(x); });
  e.valori += len;
  nota(e.zero, v, len);
}

void prendi(Elenco& e, const Conteggio& conteggio) {
  // The count's first zero first: its keys hold no sign.
  nota(e.zero, conteggio.zero);
  spazio(e, std::max(conteggio.totale, e.valori + conteggio.visti));
  perChiavi(conteggio, [&e](uint32_t key, uint32_t f) {
    std::fill_n(e.lista.get() + e.valori, f, key);
    e.valori += f;
  });
}

void chiudi(Elenco& e, Tabella& rows) {
  const size_t S = e.valori;
  rows.clear();
  if (S == 0) return;
  const std::unique_ptr<uint32_t[]> appoggio = nuoveChiavi(S);
  uint32_t* k = ordinaChiavi(e.lista.get(), appoggio.get(), S);
  uint32_t* f = k == appoggio.get() ? e.lista.get() : appoggio.get();
  const size_t righe = corse(k, f, S);
  riserva(rows, righe);
  for (size_t r = 0; r < righe; ++r) rows.push_back(rigaDi(e.zero, k[r], f[r]));
  e = Elenco();
}

}  // namespace campioni
