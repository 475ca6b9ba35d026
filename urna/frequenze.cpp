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

// Float bits turned into unsigned keys with the numeric order of the floats.
uint32_t chiave(float x) {
  const uint32_t u = bitsDi(x);
  return (u & 0x80000000u) != 0 ? ~u : (u | 0x80000000u);
}

float* piatta(Tabella& rows) {
  return reinterpret_cast<float*>(rows.data());
}

}  // namespace

void riserva(Tabella& rows, size_t righe) {
  if (rows.capacity() >= righe) return;
  Tabella().swap(rows);
  rows.reserve(righe);
  pagineGrandi(rows.data(), righe * sizeof rows[0]);
}

float* apriLista(Tabella& rows, size_t S) {
  riserva(rows, S);
  rows.resize(S);  // storage already touched is kept
  return piatta(rows) + S;
}

int32_t chiudiLista(Tabella& rows, size_t S, const std::function<void()>& passo) {
  const auto fatto = [&passo] {
    if (passo) passo();
  };
  float* flat = piatta(rows);
  float* lista = flat + S;
  // Three passes of 11, 11 and 10 bits, least significant first, between the list in the
  // upper half of the storage and the lower half as scratch.
  constexpr int kBit = 11;
  constexpr uint32_t kCifre = uint32_t{1} << kBit;
  std::vector<uint32_t> conta(3 * kCifre, 0);  // a table holds at most 2^24 values
  bool zero = false;
  float zeroPrimo = 0;
  for (size_t i = 0; i < S; ++i) {
    const uint32_t k = chiave(lista[i]);
    if (!zero && lista[i] == 0) {
      zero = true;
      zeroPrimo = lista[i];
    }
    ++conta[k & (kCifre - 1)];
    ++conta[kCifre + ((k >> kBit) & (kCifre - 1))];
    ++conta[2 * kCifre + (k >> (2 * kBit))];
  }
  fatto();
  // Four cache lines per digit: the 2048 of them (512 KiB) stay in a second-level cache,
  // and each goes out in one piece of 256 bytes.
  constexpr uint32_t kLinea = 64;
  std::vector<float> linee(static_cast<size_t>(kCifre) * kLinea);
  std::vector<uint32_t> pieni(kCifre);
  float* src = lista;
  float* dst = flat;
  for (int pass = 0; pass < 3; ++pass) {
    uint32_t* c = conta.data() + static_cast<size_t>(kCifre) * pass;
    const int shift = kBit * pass;
    fatto();  // counted as done before it starts, so that a pass skipped counts too
    if (c[(chiave(src[0]) >> shift) & (kCifre - 1)] == S) continue;  // one digit throughout
    uint32_t at = 0;
    for (uint32_t b = 0; b < kCifre; ++b) {
      const uint32_t n = c[b];
      c[b] = at;
      at += n;
    }
    // Each digit's values gather in lines of their own and go out together: 2048 places
    // written value by value would miss the cache and the page translations.
    std::fill(pieni.begin(), pieni.end(), 0);
    for (size_t i = 0; i < S; ++i) {
      const float x = src[i];
      const uint32_t b = (chiave(x) >> shift) & (kCifre - 1);
      float* linea = linee.data() + static_cast<size_t>(b) * kLinea;
      linea[pieni[b]++] = x;
      if (pieni[b] == kLinea) {
        std::memcpy(dst + c[b], linea, sizeof(float) * kLinea);
        c[b] += kLinea;
        pieni[b] = 0;
      }
    }
    for (uint32_t b = 0; b < kCifre; ++b) {
      std::memcpy(dst + c[b], linee.data() + static_cast<size_t>(b) * kLinea,
                  sizeof(float) * pieni[b]);
    }
    std::swap(src, dst);
  }
  if (src != flat) std::memcpy(flat, src, S * sizeof(float));
  // Runs of equal values become rows from the top of the storage down, largest value
  // first: the rows written never reach the values of the lower half not yet read. Then
  // the rows move to the front.
  size_t top = 2 * S;
  for (size_t j = S; j > 0;) {
    const float x = flat[j - 1];
    size_t c = 1;
    while (c < j && flat[j - 1 - c] == x) ++c;
    top -= 2;
    flat[top] = x == 0 ? zeroPrimo : x;
    flat[top + 1] = static_cast<float>(c);
    j -= c;
  }
  const size_t r = (2 * S - top) / 2;
  std::memmove(flat, flat + top, r * 2 * sizeof(float));
  rows.resize(r);
  fatto();
  return static_cast<int32_t>(r);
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
  std::vector<char> buffer(std::max(kBlocco, heading.size()) + riga);
  char* out = std::copy(heading.begin(), heading.end(), buffer.data());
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
    if (static_cast<size_t>(out - buffer.data()) >= kBlocco) {
      console.write(std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data())));
      out = buffer.data();
    }
  }
  console.write(std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data())));
}

}  // namespace campioni
