// The table built by key prefixes in two passes, for long lists with far more values than
// rows: each value's low half kept in its prefix's group, and each group counted on its own.
#include "urna/tabelle/costruttore.hpp"

#include <algorithm>
#include <cstring>

#include "urna/memoria.hpp"
#include "urna/tabelle/righe.hpp"

namespace campioni {

namespace {

constexpr size_t kPrefissi = size_t{1} << 16;
constexpr size_t kBytePezzo = size_t{1} << 18;  // 256 KiB
constexpr size_t kRestiPezzo = kBytePezzo / sizeof(uint16_t);
constexpr size_t kRighePezzo = kBytePezzo / sizeof(Riga);
// Rows are written into the pieces as they are copied out of them, two floats each: 2^15 rows
// to a piece.
static_assert(sizeof(Riga) == 2 * sizeof(float));
// From this many values on, a group is counted in a table of every low half, whose scan
// then costs less than sorting them.
constexpr uint32_t kDenso = 1024;

Pezzo nuovoPezzo() {
  return Pezzo(prendiPagine(kBytePezzo));
}

const uint16_t* resti(const Costruttore& c, size_t piece) {
  return static_cast<const uint16_t*>(c.resti[piece].get());
}

// The rows of the groups, ascending, in pieces: a piece of values read takes rows.
struct Uscita {
  std::vector<Pezzo> pezzi;
  std::vector<Pezzo> liberi;
  size_t righe = 0;
  Riga* riga = nullptr;  // where the next row goes in the last piece
  Riga* fine = nullptr;  // the end of the last piece
};

void scrivi(Uscita& out, const Costruttore& c, uint32_t key, uint32_t frequenza) {
  if (out.riga == out.fine) {
    if (out.liberi.empty()) {
      out.pezzi.push_back(nuovoPezzo());
    } else {
      out.pezzi.push_back(std::move(out.liberi.back()));
      out.liberi.pop_back();
    }
    out.riga = static_cast<Riga*>(out.pezzi.back().get());
    out.fine = out.riga + kRighePezzo;
  }
  *out.riga++ = rigaDi(c.zero, key, frequenza);
  ++out.righe;
}

// The low halves [a, b) in the pieces they lie in, a stretch per piece.
template <class Fn>
void perTratti(const Costruttore& c, size_t a, size_t b, Fn&& fn) {
  while (a < b) {
    const size_t piece = a / kRestiPezzo, o = a % kRestiPezzo;
    const size_t m = std::min(b - a, kRestiPezzo - o);
    fn(resti(c, piece) + o, m);
    a += m;
  }
}

// A group of many values: each low half counted in `conta`, which the scan leaves at zero.
void gruppoDenso(Uscita& out, const Costruttore& c, uint32_t prefisso, size_t a, size_t b,
                 uint32_t* conta) {
  perTratti(c, a, b, [conta](const uint16_t* r, size_t m) {
    for (size_t i = 0; i < m; ++i) ++conta[r[i]];
  });
  // Sixteen counters at a time: most stretches of a group's table are empty. Where a piece
  // of rows has room for sixteen, each counter writes a row and only those not zero keep
  // theirs, so that no branch depends on which are.
  for (uint32_t s0 = 0; s0 < kPrefissi; s0 += 16) {
    uint32_t any = 0;
    for (uint32_t t = 0; t < 16; ++t) any |= conta[s0 + t];
    if (any == 0) continue;
    const uint32_t base = prefisso << 16 | s0;
    if (out.fine - out.riga >= 16) {
      Riga* w = out.riga;
      for (uint32_t t = 0; t < 16; ++t) {
        *w = rigaDi(c.zero, base | t, conta[s0 + t]);
        w += conta[s0 + t] != 0;
        conta[s0 + t] = 0;
      }
      out.righe += static_cast<size_t>(w - out.riga);
      out.riga = w;
      continue;
    }
    for (uint32_t t = 0; t < 16; ++t) {
      if (conta[s0 + t] == 0) continue;
      scrivi(out, c, base | t, conta[s0 + t]);
      conta[s0 + t] = 0;
    }
  }
}

// A group of few values: sorted, then its runs.
void gruppoRado(Uscita& out, const Costruttore& c, uint32_t prefisso, size_t a, size_t b,
                uint16_t* copia) {
  size_t m = 0;
  perTratti(c, a, b, [copia, &m](const uint16_t* r, size_t len) {
    std::memcpy(copia + m, r, len * sizeof *r);
    m += len;
  });
  std::sort(copia, copia + m);
  uint32_t run = 1;
  for (size_t i = 1; i <= m; ++i) {
    if (i < m && copia[i] == copia[i - 1]) {
      ++run;
      continue;
    }
    scrivi(out, c, prefisso << 16 | copia[i - 1], run);
    run = 1;
  }
}

}  // namespace

void RestituisciPezzo::operator()(void* pezzo) const {
  rendiPagine(pezzo, kBytePezzo);
}

void prendi(Costruttore& c, const float* v, size_t len) {
  if (c.gruppi.empty()) c.gruppi.assign(kPrefissi, 0);
  uint32_t* gruppi = c.gruppi.data();
  for (size_t i = 0; i < len; ++i) ++gruppi[chiave(v[i]) >> 16];
  nota(c.zero, v, len);
}

void prendi(Costruttore& c, const Conteggio& conteggio) {
  if (c.gruppi.empty()) c.gruppi.assign(kPrefissi, 0);
  perChiavi(conteggio, [&c](uint32_t key, uint32_t f) { c.gruppi[key >> 16] += f; });
  nota(c.zero, conteggio.zero);
}

void distribuisci(Costruttore& c, const float* v, size_t len) {
  if (c.inizio.empty()) {
    if (c.gruppi.empty()) c.gruppi.assign(kPrefissi, 0);
    c.inizio.resize(kPrefissi + 1);
    uint32_t at = 0;
    for (size_t p = 0; p < kPrefissi; ++p) {
      c.inizio[p] = at;
      at += c.gruppi[p];
      c.gruppi[p] = c.inizio[p];
    }
    c.inizio[kPrefissi] = at;
    for (size_t n = 0; n < at; n += kRestiPezzo) c.resti.push_back(nuovoPezzo());
  }
  // The places first, then the stores: the piece a store goes to is looked up away from
  // the chain of places taken, which would otherwise wait on it.
  constexpr size_t kTratto = 2048;
  uint32_t dove[kTratto];
  uint16_t basso[kTratto];
  uint32_t* prossimo = c.gruppi.data();
  for (size_t i0 = 0; i0 < len; i0 += kTratto) {
    const size_t m = std::min(kTratto, len - i0);
    for (size_t i = 0; i < m; ++i) {
      const uint32_t key = chiave(v[i0 + i]);
      dove[i] = prossimo[key >> 16]++;
      basso[i] = static_cast<uint16_t>(key);
    }
    for (size_t i = 0; i < m; ++i) {
      static_cast<uint16_t*>(c.resti[dove[i] / kRestiPezzo].get())[dove[i] % kRestiPezzo] =
          basso[i];
    }
  }
}

void chiudi(Costruttore& c, Tabella& rows) {
  Uscita out;
  if (!c.inizio.empty()) {
    std::vector<uint32_t> conta(kPrefissi, 0);
    std::vector<uint16_t> copia(kDenso);
    size_t letti = 0;  // pieces of values read through
    for (uint32_t p = 0; p < kPrefissi; ++p) {
      const size_t a = c.inizio[p], b = c.inizio[p + 1];
      if (a == b) continue;
      if (b - a >= kDenso) {
        gruppoDenso(out, c, p, a, b, conta.data());
      } else {
        gruppoRado(out, c, p, a, b, copia.data());
      }
      for (; (letti + 1) * kRestiPezzo <= b; ++letti)
        out.liberi.push_back(std::move(c.resti[letti]));
    }
  }
  c = Costruttore();
  out.liberi.clear();
  rows.clear();
  riserva(rows, out.righe);
  for (size_t k = 0; k < out.pezzi.size(); ++k) {
    const auto* from = static_cast<const Riga*>(out.pezzi[k].get());
    rows.insert(rows.end(), from, from + std::min(kRighePezzo, out.righe - k * kRighePezzo));
    out.pezzi[k].reset();
  }
}

}  // namespace campioni
