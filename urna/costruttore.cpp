// The table built a sorted batch at a time for lists with far more values than rows: the
// batch's keys radix-sorted, reduced to runs and merged into the rows kept in blocks.
#include <algorithm>
#include <cstring>

#include "chiavi.hpp"
#include "frequenze.hpp"
#include "memoria.hpp"

namespace campioni {

namespace {

// Float bits turned into unsigned keys with the numeric order of the floats; both zeros
// take the key of the positive one, as they are one value.
uint32_t chiave(float x) {
  const uint32_t u = bitsDi(x);
  if ((u << 1) == 0) return 0x80000000u;
  return (u & 0x80000000u) != 0 ? ~u : (u | 0x80000000u);
}

float valoreDi(uint32_t key) {
  const uint32_t u = (key & 0x80000000u) != 0 ? (key & 0x7FFFFFFFu) : ~key;
  float x = 0;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

constexpr size_t kRigheBlocco = size_t{1} << 15;  // 256 KiB
constexpr size_t kByteBlocco = kRigheBlocco * 2 * sizeof(uint32_t);

Blocco nuovoBlocco(Costruttore& c) {
  if (c.liberi.empty()) return Blocco(static_cast<uint32_t*>(prendiPagine(kByteBlocco)));
  Blocco b = std::move(c.liberi.back());
  c.liberi.pop_back();
  return b;
}

// The S keys of `a` sorted, with `b` as scratch: three passes of 11, 11 and 10 bits, least
// significant first, each skipped where all keys share its digit. Gives whichever of the
// two holds the sorted keys.
uint32_t* ordina(uint32_t* a, uint32_t* b, size_t S) {
  constexpr int kBit = 11;
  constexpr uint32_t kCifre = uint32_t{1} << kBit;
  uint32_t conta[3][kCifre] = {};
  for (size_t i = 0; i < S; ++i) {
    const uint32_t k = a[i];
    ++conta[0][k & (kCifre - 1)];
    ++conta[1][(k >> kBit) & (kCifre - 1)];
    ++conta[2][k >> (2 * kBit)];
  }
  uint32_t* from = a;
  uint32_t* to = b;
  for (int pass = 0; pass < 3; ++pass) {
    uint32_t* c = conta[pass];
    const int shift = kBit * pass;
    if (c[(from[0] >> shift) & (kCifre - 1)] == S) continue;
    uint32_t at = 0;
    for (uint32_t d = 0; d < kCifre; ++d) {
      const uint32_t m = c[d];
      c[d] = at;
      at += m;
    }
    for (size_t i = 0; i < S; ++i) {
      const uint32_t k = from[i];
      to[c[(k >> shift) & (kCifre - 1)]++] = k;
    }
    std::swap(from, to);
  }
  return from;
}

// Sorted keys reduced in place to their runs: the distinct keys stay at the front of
// `k`, their counts go to `f`; gives how many. Without a branch on where a run ends, which
// the runs of one to three keys would make a coin toss: the count of the current run is
// written at every step and the last write stands.
size_t corse(uint32_t* k, uint32_t* f, size_t m) {
  if (m == 0) return 0;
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

struct Presi {
  size_t righe;  // taken from the rows so far
  size_t corse;  // taken from the batch's runs
};

// One step of a merge: the smaller key of the row (key, frequency) at `s` and the run
// (k, f), with both frequencies where the keys are equal.
Presi intrecciaPasso(const uint32_t* s, const uint32_t* k, const uint32_t* f, uint32_t* w) {
  const bool le = s[0] <= k[0], ge = s[0] >= k[0];
  w[0] = le ? s[0] : k[0];
  w[1] = (le ? s[1] : 0) + (ge ? f[0] : 0);
  return {le, ge};
}

// `passi` steps of a merge of the rows at `s` with the runs (k, f) into `w`, the keys of
// both sides in range at least `passi` places ahead. Each step loads the next key of both
// sides before it knows which one it takes, so that the comparison waits for no load.
Presi intreccia(const uint32_t* s, const uint32_t* k, const uint32_t* f, uint32_t* w,
                size_t passi) {
  size_t ia = 0, jb = 0;
  uint32_t ka = s[0], kb = k[0];
  for (size_t t = 0; t < passi; ++t) {
    const uint32_t fa = s[2 * ia + 1], fb = f[jb];
    const uint32_t na = s[2 * ia + 2], nb = k[jb + 1];
    const bool le = ka <= kb, ge = ka >= kb;
    w[2 * t] = le ? ka : kb;
    w[2 * t + 1] = (le ? fa : 0) + (ge ? fb : 0);
    ia += le;
    jb += ge;
    ka = le ? na : ka;
    kb = ge ? nb : kb;
  }
  return {ia, jb};
}

// The runs (k, f)[0 .. m) into the rows so far: a new block of rows is taken only when one
// is full, and each block read goes to the free ones at once, so the rows are never held
// twice. Both sides hold distinct keys, so every step gives exactly one row.
void fondi(Costruttore& c, const uint32_t* k, const uint32_t* f, size_t m) {
  std::vector<Blocco> vecchi;
  vecchi.swap(c.blocchi);
  const size_t R = c.righe;
  size_t i = 0, j = 0, out = 0;
  uint32_t* dst = nullptr;
  while (i < R || j < m) {
    const size_t o = out % kRigheBlocco;
    if (o == 0) {
      c.blocchi.push_back(nuovoBlocco(c));
      dst = c.blocchi.back().get();
    }
    const size_t a = i % kRigheBlocco;
    if (a == 0 && i > 0 && vecchi[i / kRigheBlocco - 1]) {
      c.liberi.push_back(std::move(vecchi[i / kRigheBlocco - 1]));
    }
    // Steps that cross no block's end: each takes at most one row of either side.
    const size_t sinistra = i < R ? std::min(kRigheBlocco - a, R - i) : 0;
    size_t passi = std::min(kRigheBlocco - o, std::max(sinistra, m - j));
    uint32_t* w = dst + 2 * o;
    if (sinistra == 0) {
      passi = std::min(passi, m - j);
      for (size_t t = 0; t < passi; ++t) {
        w[2 * t] = k[j + t];
        w[2 * t + 1] = f[j + t];
      }
      j += passi;
    } else {
      const uint32_t* s = vecchi[i / kRigheBlocco].get() + 2 * a;
      if (j == m) {
        passi = std::min(passi, sinistra);
        std::memcpy(w, s, passi * 2 * sizeof(uint32_t));
        i += passi;
      } else {
        passi = std::min({passi, sinistra, m - j});
        // Steps that may read one key ahead on either side need that key in range.
        const size_t avanti = std::min({passi, sinistra - 1, m - j - 1});
        if (avanti > 0) passi = avanti;
        const auto [ia, jb] = avanti > 0 ? intreccia(s, k + j, f + j, w, passi)
                                         : intrecciaPasso(s, k + j, f + j, w);
        i += ia;
        j += jb;
      }
    }
    out += passi;
  }
  for (Blocco& b : vecchi) {
    if (b) c.liberi.push_back(std::move(b));
  }
  c.righe = out;
}

void svuota(Costruttore& c) {
  if (c.pieni == 0) return;
  uint32_t* k = ordina(c.lotto.data(), c.appoggio.data(), c.pieni);
  uint32_t* f = k == c.lotto.data() ? c.appoggio.data() : c.lotto.data();
  fondi(c, k, f, corse(k, f, c.pieni));
  c.pieni = 0;
}

// Room for at least `righe` rows, on large pages where the system has them; a table with
// less room is emptied first.
void riserva(Tabella& rows, size_t righe) {
  if (rows.capacity() >= righe) return;
  Tabella().swap(rows);
  rows.reserve(righe);
  pagineGrandi(rows.data(), righe * sizeof rows[0]);
}

}  // namespace

void RestituisciBlocco::operator()(uint32_t* blocco) const {
  rendiPagine(blocco, kByteBlocco);
}

Costruttore apriCostruttore(size_t lotto) {
  Costruttore c;
  c.lotto.resize(std::max<size_t>(lotto, 1));
  c.appoggio.resize(c.lotto.size());
  return c;
}

void aggiungi(Costruttore& c, const float* v, size_t len) {
  for (size_t i = 0; i < len;) {
    const size_t k = std::min(len - i, c.lotto.size() - c.pieni);
    uint32_t* to = c.lotto.data() + c.pieni;
    for (size_t t = 0; t < k; ++t) to[t] = chiave(v[i + t]);
    if (!c.zero) {
      for (size_t t = 0; t < k; ++t) {
        if (v[i + t] == 0) {
          c.zero = true;
          c.zeroPrimo = v[i + t];
          break;
        }
      }
    }
    c.pieni += k;
    i += k;
    if (c.pieni == c.lotto.size()) svuota(c);
  }
}

void chiudi(Costruttore& c, Tabella& rows) {
  svuota(c);
  for (auto* v : {&c.lotto, &c.appoggio}) std::vector<uint32_t>().swap(*v);
  c.liberi.clear();
  rows.clear();
  riserva(rows, c.righe);
  for (size_t b = 0; b < c.blocchi.size(); ++b) {
    const uint32_t* src = c.blocchi[b].get();
    const size_t n = std::min(kRigheBlocco, c.righe - b * kRigheBlocco);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t key = src[2 * i];
      rows.push_back({key == 0x80000000u ? c.zeroPrimo : valoreDi(key),
                      static_cast<float>(src[2 * i + 1])});
    }
    c.blocchi[b].reset();
  }
  c.blocchi.clear();
  c.righe = 0;
}

}  // namespace campioni
