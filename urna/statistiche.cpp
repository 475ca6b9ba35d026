// The statistics of the sampling program. The weighted ones are summed exactly in integers
// (a float is a whole number times a power of two) and rounded once, by hand.
#include "urna/statistiche.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/text/entry.hpp"
#include "common/text/float_parts.hpp"

namespace campioni {

float mediaStretta(const float* v, int32_t count) {
  float sum = 0;
  for (int32_t k = 0; k < count; ++k) sum = narrow(double{v[k]} + double{sum});
  return narrow(double{sum} / count);
}

float scartoStretto(const float* v, int32_t count, float centro) {
  float sum = 0;
  for (int32_t k = 0; k < count; ++k) {
    sum = narrow(double{sum} + std::pow(double{v[k]} - double{centro}, 2.0));
  }
  return narrow(double{sum} / count);
}

namespace {

// An exact sum in units of 2^kUnita, as a whole number in 32-bit limbs, least significant
// first. A float's smallest unit is 2^-149, a product of two floats' 2^-298, and another
// 64 bits below leave room for the quotient's rounding bits; the largest sum, squares of
// floats up to 2^128 times 2^24 samples, stays below 2^(652 + kUnita).
constexpr int kUnita = -364;
constexpr int kLimbi = 22;
struct Esatto {
  uint32_t limbo[kLimbi] = {};
};

// Adds (hi * 2^64 + lo) * 2^shift.
void aggiungi(Esatto& x, uint64_t hi, uint64_t lo, int shift) {
  const int word = shift / 32;
  const int bit = shift % 32;
  const uint64_t parti[4] = {lo & 0xFFFFFFFFu, lo >> 32, hi & 0xFFFFFFFFu, hi >> 32};
  uint64_t carry = 0;
  for (int i = 0; word + i < kLimbi; ++i) {
    uint64_t piece = 0;
    if (i < 4) piece |= (parti[i] << bit) & 0xFFFFFFFFu;
    if (i > 0 && i <= 4 && bit > 0) piece |= parti[i - 1] >> (32 - bit);
    if (i > 4 && carry == 0) break;
    const uint64_t sum = uint64_t{x.limbo[word + i]} + piece + carry;
    x.limbo[word + i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
  }
}

bool minore(const Esatto& a, const Esatto& b) {
  for (int i = kLimbi; i-- > 0;) {
    if (a.limbo[i] != b.limbo[i]) return a.limbo[i] < b.limbo[i];
  }
  return false;
}

// a - b, for a not below b.
Esatto differenza(const Esatto& a, const Esatto& b) {
  Esatto d;
  int64_t borrow = 0;
  for (int i = 0; i < kLimbi; ++i) {
    const int64_t diff = int64_t{a.limbo[i]} - int64_t{b.limbo[i]} - borrow;
    borrow = diff < 0 ? 1 : 0;
    d.limbo[i] = static_cast<uint32_t>(diff + (borrow << 32));
  }
  return d;
}

// The full product of two 64-bit numbers.
void prodotto(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
  hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// x * 2^kUnita / S rounded to the nearest float, ties to even, with overflow to infinity
// as IEEE rounding gives.
float arrotonda(const Esatto& x, uint64_t S, bool negativo) {
  Esatto q;
  uint64_t rest = 0;
  for (int i = kLimbi; i-- > 0;) {
    const uint64_t current = (rest << 32) | x.limbo[i];
    q.limbo[i] = static_cast<uint32_t>(current / S);
    rest = current % S;
  }
  int top = -1;
  for (int i = kLimbi; i-- > 0 && top < 0;) {
    if (q.limbo[i] != 0) top = 32 * i + 31 - std::countl_zero(q.limbo[i]);
  }
  auto bit = [&q](int i) { return i >= 0 && ((q.limbo[i / 32] >> (i % 32)) & 1u) != 0; };
  if (top < 0 && rest == 0) return 0.0f;
  // 24 significant bits, or fewer where the float's smallest unit 2^-149 ends them; that
  // unit lies at least 64 bits above the sum's own.
  const int shift = std::max(top - 23, -149 - kUnita);
  uint64_t mantissa = 0;
  for (int i = shift + 23; i >= shift; --i) mantissa = (mantissa << 1) | (bit(i) ? 1u : 0u);
  bool sticky = rest != 0;
  for (int i = 0; i < shift - 1 && !sticky; ++i) sticky = bit(i);
  if (bit(shift - 1) && (sticky || (mantissa & 1) != 0)) ++mantissa;
  const double magnitude = std::ldexp(static_cast<double>(mantissa), shift + kUnita);
  const float rounded = magnitude >= 0x1p128 ? HUGE_VALF : static_cast<float>(magnitude);
  return negativo ? -rounded : rounded;
}

// The index of a finite float's binary exponent in the sums below: 1 to 254, the
// subnormals sharing 1 with the smallest normals.
int indice(const FloatParts& v) {
  return v.exponent + 150;
}

// Every value of the table finite: then its sums can be exact.
bool finiti(const Tabella& rows, int32_t num) {
  const auto* r = rows.data();
  return std::all_of(r, r + num, [](const auto& row) { return std::isfinite(row[0]); });
}

// Per binary exponent, the frequency-weighted sums of the mantissas of the positive and of
// the negative values: below 2^48 each, as the frequencies add up to at most 2^24.
struct SommePerEsponente {
  uint64_t positivi[256] = {};
  uint64_t negativi[256] = {};
};

// One value of a table, f times over, into the sums of its sign and exponent.
void accumula(SommePerEsponente& somme, const FloatParts& v, uint64_t f) {
  (v.negative ? somme.negativi : somme.positivi)[indice(v)] += f * v.mantissa;
}

}  // namespace

float mediaPesata(const Tabella& rows, int32_t num, int64_t S) {
  const auto* r = rows.data();
  if (!finiti(rows, num)) {
    // An infinite mean: the sum of its infinities decides, as in any floating sum.
    double sum = 0;
    for (int32_t i = 0; i < num; ++i) sum += double{r[i][0]} * double{r[i][1]};
    return narrow(sum / static_cast<double>(S));
  }
  SommePerEsponente somme;
  for (int32_t i = 0; i < num; ++i) {
    const FloatParts v = floatParts(r[i][0]);
    const auto f = static_cast<uint64_t>(r[i][1]);
    accumula(somme, v, f);
  }
  Esatto positivo, negativo;
  for (int e = 1; e < 255; ++e) {
    aggiungi(positivo, 0, somme.positivi[e], e - 150 - kUnita);
    aggiungi(negativo, 0, somme.negativi[e], e - 150 - kUnita);
  }
  if (minore(positivo, negativo)) {
    return arrotonda(differenza(negativo, positivo), static_cast<uint64_t>(S), true);
  }
  return arrotonda(differenza(positivo, negativo), static_cast<uint64_t>(S), false);
}

float scartoPesato(const Tabella& rows, int32_t num, int64_t S, float centro) {
  const auto* r = rows.data();
  if (!std::isfinite(centro) || !finiti(rows, num)) {
    double sum = 0;
    for (int32_t i = 0; i < num; ++i) {
      const double d = double{r[i][0]} - double{centro};
      sum += d * d * double{r[i][1]};
    }
    return narrow(sum / static_cast<double>(S));
  }
  // The sum of f (v - c)^2 as the sum of f v^2, less 2 c times the sum of f v, plus c^2 S:
  // every part a whole number of units, so the whole is exact.
  SommePerEsponente somme;
  uint64_t quadratiAlti[256] = {};
  uint64_t quadratiBassi[256] = {};
  for (int32_t i = 0; i < num; ++i) {
    const FloatParts v = floatParts(r[i][0]);
    const auto f = static_cast<uint64_t>(r[i][1]);
    accumula(somme, v, f);
    uint64_t hi = 0, lo = 0;
    prodotto(f, uint64_t{v.mantissa} * v.mantissa, hi, lo);
    quadratiBassi[indice(v)] += lo;
    quadratiAlti[indice(v)] += hi + (quadratiBassi[indice(v)] < lo ? 1 : 0);
  }
  const FloatParts c = floatParts(centro);
  Esatto positivo, negativo;
  for (int e = 1; e < 255; ++e) {
    aggiungi(positivo, quadratiAlti[e], quadratiBassi[e], 2 * (e - 150) - kUnita);
    const int shift = e - 150 + c.exponent + 1 - kUnita;  // the factor 2 in the shift
    uint64_t hi = 0, lo = 0;
    prodotto(c.mantissa, somme.positivi[e], hi, lo);
    aggiungi(c.negative ? positivo : negativo, hi, lo, shift);
    prodotto(c.mantissa, somme.negativi[e], hi, lo);
    aggiungi(c.negative ? negativo : positivo, hi, lo, shift);
  }
  uint64_t hi = 0, lo = 0;
  prodotto(uint64_t{c.mantissa} * c.mantissa, static_cast<uint64_t>(S), hi, lo);
  aggiungi(positivo, hi, lo, 2 * c.exponent - kUnita);
  // A sum of squares is never negative; the comparison only guards the subtraction.
  if (minore(positivo, negativo)) return 0.0f;
  return arrotonda(differenza(positivo, negativo), static_cast<uint64_t>(S), false);
}

}  // namespace campioni
