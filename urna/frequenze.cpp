// The frequency tables of the sampling program: each distinct value of a list once, with
// the number of samples that gave it, ascending, and their printing.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "campioni.hpp"
#include "format.hpp"
#include "urna.hpp"

namespace {

static_assert(sizeof(std::array<float, 2>) == 2 * sizeof(float));

// Exact float equality as bits: the two zeros are one value, every other float its own.
uint32_t canonico(float x) {
  const auto bits = std::bit_cast<uint32_t>(x);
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

Conteggio apriConteggio(size_t maxDistinti) {
  Conteggio c;
  c.maxSlot = c.slot.size();
  while (c.maxSlot < 2 * maxDistinti) c.maxSlot *= 2;
  return c;
}

namespace {

bool cresci(Conteggio& c) {
  const size_t size = c.slot.size() * 4;
  if (size > c.maxSlot) return false;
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
    uint32_t key = std::bit_cast<uint32_t>(v[i]);
    if ((key << 1) == 0) {
      if (!c.zero) {
        c.zero = true;
        c.zeroPrimo = v[i];
      }
      key = 0;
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
  return true;
}

void righe(const Conteggio& c, Tabella& rows) {
  rows.clear();
  rows.reserve(c.usati);
  for (const uint64_t s : c.slot) {
    if (s == 0) continue;
    const auto key = static_cast<uint32_t>(s);
    const float value = key == 0 ? c.zeroPrimo : std::bit_cast<float>(key);
    rows.push_back({value, static_cast<float>(s >> 32)});
  }
  std::sort(rows.begin(), rows.end(), minoreValore);
}

namespace {

// Float bits turned into unsigned keys with the numeric order of the floats.
uint32_t chiave(float x) {
  const auto u = std::bit_cast<uint32_t>(x);
  return (u & 0x80000000u) != 0 ? ~u : (u | 0x80000000u);
}

float* piatta(Tabella& rows) {
  return reinterpret_cast<float*>(rows.data());
}

}  // namespace

float* apriLista(Tabella& rows, size_t S) {
  Tabella().swap(rows);
  rows.resize(S);
  return piatta(rows) + S;
}

int32_t chiudiLista(Tabella& rows, size_t S) {
  float* flat = piatta(rows);
  float* lista = flat + S;
  // Least significant byte first, with the lower half of the storage as the scratch list.
  std::vector<size_t> conta(4 * 256, 0);
  bool zero = false;
  float zeroPrimo = 0;
  for (size_t i = 0; i < S; ++i) {
    const uint32_t k = chiave(lista[i]);
    if (!zero && lista[i] == 0) {
      zero = true;
      zeroPrimo = lista[i];
    }
    ++conta[k & 255];
    ++conta[256 + ((k >> 8) & 255)];
    ++conta[512 + ((k >> 16) & 255)];
    ++conta[768 + (k >> 24)];
  }
  float* src = lista;
  float* dst = flat;
  for (int pass = 0; pass < 4; ++pass) {
    size_t* c = conta.data() + 256 * pass;
    const int shift = 8 * pass;
    if (c[(chiave(src[0]) >> shift) & 255] == S) continue;  // one byte value throughout
    size_t at = 0;
    for (int b = 0; b < 256; ++b) {
      const size_t n = c[b];
      c[b] = at;
      at += n;
    }
    for (size_t i = 0; i < S; ++i) {
      const float x = src[i];
      dst[c[(chiave(x) >> shift) & 255]++] = x;
    }
    std::swap(src, dst);
  }
  if (src != lista) std::memcpy(lista, src, S * sizeof(float));
  // Runs of equal values become rows from the front; a row never reaches a value not yet read.
  size_t r = 0;
  for (size_t j = 0; j < S;) {
    const float x = lista[j];
    size_t c = 1;
    while (j + c < S && lista[j + c] == x) ++c;
    rows[r] = {x == 0 ? zeroPrimo : x, static_cast<float>(c)};
    ++r;
    j += c;
  }
  rows.resize(r);
  if (r <= S / 2) rows.shrink_to_fit();
  return static_cast<int32_t>(r);
}

namespace {

float strettoL(long double x) {
  if (std::fabs(x) <= static_cast<long double>(std::numeric_limits<float>::max())) {
    return static_cast<float>(x);  // one rounding, straight from the extended sum
  }
  return narrow(static_cast<double>(x));
}

}  // namespace

float mediaPesata(const Tabella& rows, int32_t num, int64_t S) {
  long double sum = 0;
  for (int32_t i = 0; i < num; ++i) {
    sum += static_cast<long double>(rows[i][0]) * static_cast<long double>(rows[i][1]);
  }
  return strettoL(sum / static_cast<long double>(S));
}

float scartoPesato(const Tabella& rows, int32_t num, int64_t S, float centro) {
  long double sum = 0;
  for (int32_t i = 0; i < num; ++i) {
    const long double d = static_cast<long double>(rows[i][0]) - static_cast<long double>(centro);
    sum += d * d * static_cast<long double>(rows[i][1]);
  }
  return strettoL(sum / static_cast<long double>(S));
}

void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num) {
  constexpr size_t kBlocco = 1 << 16;
  std::string text = titolo;
  text.reserve(kBlocco + 256);
  char digits[24];
  for (int32_t i = 0; i < num; ++i) {
    text += "\n\n\t";
    text += etichetta;
    text.append(digits, std::to_chars(digits, digits + sizeof digits, i + 1).ptr);
    text += "= ";
    text += formatFloat(rows[i][0]);
    text += " F1= ";
    const float f = rows[i][1];
    if (f >= 1 && f < 1e7f && f == std::floor(f)) {
      // A whole number below ten million prints as its digits.
      text.append(digits,
                  std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(f)).ptr);
    } else {
      text += formatFloat(f);
    }
    if (text.size() >= kBlocco) {
      console.write(text);
      text.clear();
    }
  }
  console.write(text);
}

}  // namespace campioni
