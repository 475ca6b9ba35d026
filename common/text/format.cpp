// Float output: the plain notation straight from the float times a million, which a double
// holds exactly; everything else from the float's exact decimal expansion, rounded by hand.
#include "common/text/format.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/text/float_parts.hpp"

namespace {

// The smallest float not below 1e-4 and the first float of the exponent notation above it:
// between them the leading digit's power of ten is -4 to 6, and the notation is plain.
constexpr float kPlainLow = 0x1.a36e3p-14f;
constexpr float kPlainHigh = 1e7f;
constexpr uint32_t kMillion = 1000000;

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Six digits, then back over the trailing zeros; the caller knows they are not all zero.
char* writeSixthsTrimmed(char* out, uint32_t six) {
  for (int i = 2; i >= 0; --i) {
    std::memcpy(out + 2 * i, kPairs + 2 * (six % 100), 2);
    six /= 100;
  }
  char* end = out + 6;
  while (end[-1] == '0') --end;
  return end;
}

// A count of millionths as the plain notation: the whole part, then the places left once
// trailing zeros are dropped (and the point with them when none is left).
char* writeMillionths(char* out, uint64_t millionths) {
  out = writeWhole(out, millionths / kMillion);
  const auto places = static_cast<uint32_t>(millionths % kMillion);
  if (places == 0) return out;
  *out++ = '.';
  return writeSixthsTrimmed(out, places);
}

// The whole number formed by the first `count` digits.
uint64_t leading(const char* digits, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value * 10 + static_cast<uint64_t>(digits[i] - '0');
  return value;
}

}  // namespace

// In base 10^9 limbs, least significant first, multiplied by a power of 2 or 5 at a time.
size_t exactDigits(uint64_t mantissa, int exponent, char* digits) {
  constexpr uint64_t kBase = 1000000000;
  uint64_t limbs[kExactDigits / 9] = {mantissa % kBase, (mantissa / kBase) % kBase,
                                      mantissa / kBase / kBase};
  size_t used = 3;
  const uint64_t prime = exponent >= 0 ? 2 : 5;
  for (int left = std::abs(exponent); left > 0;) {
    // At most 2^29 or 5^12 at a time, so that a limb times the factor fits in 64 bits.
    const int step = std::min(left, prime == 2 ? 29 : 12);
    uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= prime;
    uint64_t carry = 0;
    for (size_t i = 0; i < used; ++i) {
      const uint64_t product = limbs[i] * factor + carry;
      limbs[i] = product % kBase;
      carry = product / kBase;
    }
    for (; carry > 0; carry /= kBase) limbs[used++] = carry % kBase;
    left -= step;
  }
  while (used > 1 && limbs[used - 1] == 0) --used;
  size_t count = 0;
  for (size_t i = used; i-- > 0;) {
    char nine[9];
    uint64_t limb = limbs[i];
    for (int d = 8; d >= 0; --d, limb /= 10) nine[d] = static_cast<char>('0' + limb % 10);
    size_t from = 0;
    if (i == used - 1) {
      while (from < 8 && nine[from] == '0') ++from;
    }
    count = static_cast<size_t>(std::copy(nine + from, nine + 9, digits + count) - digits);
  }
  return count;
}

char* writeWhole(char* out, uint64_t value) {
  // The digits are counted first, so that they go straight to their places, two at a time
  // from the back.
  int count = 1;
  for (uint64_t power = 10; count < 20 && value >= power; power *= 10) ++count;
  char* const end = out + count;
  char* at = end;
  for (; value >= 100; value /= 100) {
    at -= 2;
    std::memcpy(at, kPairs + 2 * (value % 100), 2);
  }
  if (value >= 10) {
    std::memcpy(at - 2, kPairs + 2 * value, 2);
  } else {
    at[-1] = static_cast<char>('0' + value);
  }
  return end;
}

char* writeFloat(char* out, float value) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= kPlainLow && magnitude < kPlainHigh)) return writeFloatExact(out, value);
  if (std::signbit(value)) *out++ = '-';
  // A float has 24 significant bits and a million 14 besides its factor 2^6, so the product
  // is exact; adding a half is exact too, as the product is at least 100 and has at most 38
  // significant bits. The truncation then rounds half away from zero.
  const double scaled = double{magnitude} * kMillion;
  return writeMillionths(out, static_cast<uint64_t>(scaled + 0.5));
}

char* writeFloatExact(char* out, float value) {
  const FloatParts parts = floatParts(value);
  if (parts.negative) *out++ = '-';
  if (!parts.finite) {
    std::memcpy(out, std::isnan(value) ? "nan" : "inf", 3);
    return out + 3;
  }
  const uint32_t mantissa = parts.mantissa;
  if (mantissa == 0) {
    *out++ = '0';
    return out;
  }
  const int exponent = parts.exponent;
  char digits[kExactDigits];
  const auto count = static_cast<long>(exactDigits(mantissa, exponent, digits));
  const long places = exponent >= 0 ? 0 : -exponent;  // the value is digits / 10^places
  long e = count - 1 - places;

  if (e >= -4 && e <= 6) {
    // The value in millionths has e + 7 digits (3 to 13) before the rest that rounds it.
    const long drop = places - 6;
    const long kept = std::min(count, count - drop);
    uint64_t millionths = leading(digits, static_cast<size_t>(kept));
    for (long i = drop; i < 0; ++i) millionths *= 10;
    if (drop > 0 && digits[kept] >= '5') ++millionths;  // the exact rest is at least a half
    return writeMillionths(out, millionths);
  }

  // Seven significant digits; a value in this notation has at least eight.
  uint32_t seven = static_cast<uint32_t>(leading(digits, 7));
  if (digits[7] >= '5' && ++seven == 10 * kMillion) {  // 9.9999995 rounded to 10.000000
    seven = kMillion;
    ++e;
  }
  *out++ = static_cast<char>('0' + seven / kMillion);
  if (seven % kMillion != 0) {
    *out++ = '.';
    out = writeSixthsTrimmed(out, seven % kMillion);
  }
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  const auto magnitude = static_cast<uint32_t>(std::abs(e));
  if (magnitude < 10) *out++ = '0';
  return writeWhole(out, magnitude);
}

std::string formatFloat(float value) {
  char text[kFloatText];
  return std::string(text, writeFloat(text, value));
}

std::string formatInt(int64_t value) {
  char text[21];
  char* out = text;
  if (value < 0) *out++ = '-';
  // The magnitude as unsigned, so that the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return std::string(text, writeWhole(out, magnitude));
}
