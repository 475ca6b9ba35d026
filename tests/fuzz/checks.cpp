// References for the word check and the value of a word, each built a different way from
// the code it checks (transition tables, the C library's conversion under the "C" locale),
// and the float format's fast path held against its exact expansion.
#include "tests/fuzz/checks.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/text/entry.hpp"
#include "common/text/float_parts.hpp"
#include "common/text/format.hpp"

namespace {

// The programs' notation: unsigned [0-9]+(\.[0-9]+)? or signed [+-][0-9]+(\.[0-9]*)?.
int notationClass(char c) {
  if (c >= '0' && c <= '9') return 0;
  if (c == '+' || c == '-') return 1;
  return c == '.' ? 2 : 3;
}
constexpr int kDead = 7;
constexpr int kNotation[8][4] = {
    {1, 4, kDead, kDead},          // start
    {1, kDead, 2, kDead},          // unsigned digits
    {3, kDead, kDead, kDead},      // unsigned point
    {3, kDead, kDead, kDead},      // unsigned fraction
    {5, kDead, kDead, kDead},      // sign
    {5, kDead, 6, kDead},          // signed digits
    {6, kDead, kDead, kDead},      // signed point and fraction
    {kDead, kDead, kDead, kDead},  // malformed
};
constexpr bool kWellFormed[8] = {false, true, false, true, false, true, true, false};

int16_t referenceCtrl(const char* text) {
  int state = 0;
  for (const char* p = text; *p != '\0'; ++p) state = kNotation[state][notationClass(*p)];
  return kWellFormed[state] ? 0 : 1;
}

// The longest leading decimal number: [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?
int decimalClass(char c) {
  if (c == 'e' || c == 'E') return 3;
  return notationClass(c) == 3 ? 4 : notationClass(c);
}
constexpr int kNone = 9;
constexpr int kDecimal[10][5] = {
    {2, 1, 3, kNone, kNone},              // start
    {2, kNone, 3, kNone, kNone},          // sign
    {2, kNone, 4, 6, kNone},              // whole digits
    {5, kNone, kNone, kNone, kNone},      // point without whole digits
    {5, kNone, kNone, 6, kNone},          // point after whole digits
    {5, kNone, kNone, 6, kNone},          // fraction digits
    {8, 7, kNone, kNone, kNone},          // exponent letter
    {8, kNone, kNone, kNone, kNone},      // exponent sign
    {8, kNone, kNone, kNone, kNone},      // exponent digits
    {kNone, kNone, kNone, kNone, kNone},  // no number goes on from here
};
constexpr bool kNumber[10] = {false, false, true, false, true, true, false, false, true, false};

size_t decimalPrefix(std::string_view text) {
  size_t longest = 0;
  int state = 0;
  for (size_t i = 0; i < text.size() && state != kNone; ++i) {
    state = kDecimal[state][decimalClass(text[i])];
    if (kNumber[state]) longest = i + 1;
  }
  return longest;
}

double referenceValue(std::string_view text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const size_t length = decimalPrefix(text);
  if (length == 0) return 0.0;
  return strtod_l(std::string(text.substr(0, length)).c_str(), nullptr, c);
}

float referenceNarrow(double value) {
  if (std::isnan(value)) return NAN;
  // From halfway between the largest float and 2^128 on, the nearest float is infinity.
  const long double magnitude = std::fabs(static_cast<long double>(value));
  const long double halfway = static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 103);
  float narrowed = 0;
  if (magnitude >= halfway) {
    narrowed = INFINITY;
  } else if (magnitude >= FLT_MAX) {
    narrowed = FLT_MAX;
  } else {
    narrowed = static_cast<float>(magnitude);
  }
  return std::signbit(value) ? -narrowed : narrowed;
}

bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string printable(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (const char c : bytes.substr(0, 64)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return bytes.size() > 64 ? out + "..." : out;
}

}  // namespace

std::string checkWord(std::string_view bytes) {
  const std::string word(bytes);
  const Token token = makeToken(word);
  const bool fits = word.size() <= 9 && word.find('\0') == std::string::npos;
  // The text of a failure is built only then: most inputs pass.
  const auto shown = [bytes](std::string_view what) {
    return "word '" + printable(bytes) + "': " + std::string(what);
  };

  if (token.fits != fits || token.word != word) return shown("stored wrongly");
  char expectedBuffer[sizeof token.input] = {};
  if (fits) std::memcpy(expectedBuffer, word.data(), word.size());
  if (std::memcmp(token.input, expectedBuffer, sizeof expectedBuffer) != 0) {
    return shown("entry buffer holds the wrong bytes");
  }

  // The check reads up to the first zero byte; the copy ends there, so a read past it is
  // caught by the address sanitizer.
  const size_t zero = std::min(word.find('\0'), word.size());
  const auto exact = std::make_unique<char[]>(zero + 1);
  std::memcpy(exact.get(), word.data(), zero);
  const int16_t expected = referenceCtrl(exact.get());
  if (ctrl(exact.get()) != expected) return shown("ctrl on the text disagrees");
  if (ctrl(token) != (fits ? expected : 1)) return shown("ctrl on the entry disagrees");

  const double value = valueOf(word);
  const double reference = referenceValue(word);
  if (!sameBits(value, reference)) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "value %a, expected %a", value, reference);
    return shown(numbers);
  }
  if (!sameBits(valueOf(token), value)) return shown("the entry's value differs");
  if (!sameBits(narrow(value), referenceNarrow(value))) return shown("narrowed wrongly");
  return {};
}

std::string checkFormat(std::string_view bytes) {
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    uint32_t bits = 0;
    std::memcpy(&bits, bytes.data() + at, 4);
    const auto value = floatOf(bits);
    char fast[kFloatText];
    char exact[kFloatText];
    const std::string got(fast, writeFloat(fast, value));
    const std::string expected(exact, writeFloatExact(exact, value));
    if (got != expected || formatFloat(value) != got) {
      char shown[160];
      std::snprintf(shown, sizeof shown, "float %a (bits %08x): wrote '%s', expected '%s'",
                    static_cast<double>(value), bits, got.c_str(), expected.c_str());
      return shown;
    }
  }
  return {};
}
