// The frequency tables of the sampling program: each distinct value of a list once, with
// the number of samples that gave it, ascending, and their printing.
#include "frequenze.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "format.hpp"
#include "memoria.hpp"

namespace {

static_assert(sizeof(std::array<float, 2>) == 2 * sizeof(float));

uint32_t bitsDi(float x) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Exact float equality as bits: the two zeros are one value, every other float its own.
uint32_t canonico(float x) {
  const uint32_t bits = bitsDi(x);
  return (bits << 1) == 0 ? 0u : bits;
}

uint32_t hashDi(uint32_t key, int shift) {
  return (key * 0x9E3779B1u) >> shift;
}

bool minoreValore(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  return a[0] < b[0];
}

}  // namespace

void MF(int32_t comb, Tabella& matrix, const float* medie, int32_t& num) {
  matrix.clear();
  num = 0;
  if (comb <= 0) return;
  // The rows found so far, by value: slot holds row index + 1, 0 when empty.
  int bits = 4;
  while ((int64_t{1} << bits) < 2 * int64_t{comb}) ++bits;
  std::vector<int32_t> slot(size_t{1} << bits, 0);
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  std::vector<uint32_t> cont;
  for (int32_t i = 0; i < comb; ++i) {
    const uint32_t key = canonico(medie[i]);
    uint32_t h = hashDi(key, 32 - bits);
    for (;;) {
      const int32_t row = slot[h];
      if (row == 0) {
        matrix.push_back({medie[i], 0.0f});  // the value as it first occurs
        cont.push_back(1);
        slot[h] = static_cast<int32_t>(matrix.size());
        break;
      }
      if (canonico(matrix[row - 1][0]) == key) {
        ++cont[row - 1];
        break;
      }
      h = (h + 1) & mask;
    }
  }
  for (size_t r = 0; r < matrix.size(); ++r) matrix[r][1] = static_cast<float>(cont[r]);
  num = static_cast<int32_t>(matrix.size());
}

void ordinaMat(Tabella& pop, int32_t m) {
  const auto rows = std::min<size_t>(pop.size(), static_cast<size_t>(std::max(m, 0)));
  // A table holds distinct values, so any sort gives the same order; stable keeps rows
  // of equal value (never produced by MF) where they were.
  std::stable_sort(pop.begin(), pop.begin() + static_cast<ptrdiff_t>(rows), minoreValore);
}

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
  std::vector<uint64_t> nuovo(size, 0);
  const int shift = 32 - std::countr_zero(size);
  const size_t mask = size - 1;
  for (const uint64_t s : c.slot) {
    if (s == 0) continue;
    size_t h = hashDi(static_cast<uint32_t>(s), shift);
    while (nuovo[h] != 0) h = (h + 1) & mask;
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
    const uint32_t key = canonico(v[i]);
    if (key == 0 && !c.zero) {
      c.zero = true;
      c.zeroPrimo = v[i];
    }
    size_t h = hashDi(key, shift);
    for (;;) {
      const uint64_t s = slot[h];
      if (static_cast<uint32_t>(s) == key && s != 0) {
        slot[h] = s + kUno;
        break;
      }
      if (s == 0) {
        slot[h] = key | kUno;
        if (++c.usati * 2 > c.slot.size()) {
          if (!cresci(c)) {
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
  // Once 2^16 values have been met, distinct values that, in proportion, would come to four
  // times the capacity mean that the count will not succeed: it is given up then rather
  // than at the capacity, far into the work.
  c.visti += len;
  if (c.totale > 0 && c.visti >= 65536 &&
      static_cast<double>(c.usati) * static_cast<double>(c.totale) >
          2.0 * static_cast<double>(c.maxSlot) * static_cast<double>(c.visti)) {
    c.valido = false;
    return false;
  }
  return true;
}

void righe(const Conteggio& c, Tabella& rows) {
  rows.clear();
  rows.reserve(c.usati);
  for (const uint64_t s : c.slot) {
    if (s == 0) continue;
    const auto key = static_cast<uint32_t>(s);
    float value = c.zeroPrimo;
    if (key != 0) std::memcpy(&value, &key, sizeof value);
    rows.push_back({value, static_cast<float>(s >> 32)});
  }
  std::sort(rows.begin(), rows.end(), minoreValore);
}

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

void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num) {
  constexpr size_t kBlocco = 1 << 16;
  // Each row starts with the breaks and the label, copied as one piece of fixed size.
  char prefisso[16] = "\n\n\t";
  const size_t lunghezza = 3 + std::min<size_t>(std::strlen(etichetta), sizeof prefisso - 4);
  std::memcpy(prefisso + 3, etichetta, lunghezza - 3);
  // The longest row: the prefix, the row number, two floats and the words between.
  const size_t riga = sizeof prefisso + 10 + 2 + kFloatText + 5 + kFloatText;
  const std::string_view heading(titolo);
  // Written before it is read, so never cleared.
  const std::unique_ptr<char[]> buffer(new char[std::max(kBlocco, heading.size()) + riga]);
  char* out = std::copy(heading.begin(), heading.end(), buffer.get());
  for (int32_t i = 0; i < num; ++i) {
    std::memcpy(out, prefisso, sizeof prefisso);
    out = writeWhole(out + lunghezza, static_cast<uint64_t>(i) + 1);
    std::memcpy(out, "= ", 2);
    out = writeFloat(out + 2, rows[i][0]);
    std::memcpy(out, " F1= ", 5);
    const float f = rows[i][1];
    // A whole frequency below ten million is its digits in the float format too.
    out = f >= 1 && f < 1e7f && f == std::trunc(f) ? writeWhole(out + 5, static_cast<uint32_t>(f))
                                                   : writeFloat(out + 5, f);
    if (static_cast<size_t>(out - buffer.get()) >= kBlocco) {
      console.write(std::string_view(buffer.get(), static_cast<size_t>(out - buffer.get())));
      out = buffer.get();
    }
  }
  console.write(std::string_view(buffer.get(), static_cast<size_t>(out - buffer.get())));
}

}  // namespace campioni
