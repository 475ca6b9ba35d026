// The numeric entry check, the value of a word and the bounded prompt.
// The check follows the programs' restricted notation; the value follows decimal text-to-double.
#include "common/text/entry.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include "common/text/decimal.hpp"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isSign(char c) {
  return c == '+' || c == '-';
}

}  // namespace

Token makeToken(std::string word) {
  Token token;
  // The size must stay below the buffer's ten bytes: input starts zero-filled, so copying at most
  // nine bytes leaves it terminated. An embedded NUL would hide the rest of the word from ctrl, so
  // such a word does not fit either.
  token.fits = word.size() < sizeof token.input && word.find('\0') == std::string::npos;
  if (token.fits) std::memcpy(token.input, word.data(), word.size());
  token.word = std::move(word);
  return token;
}

Token nextToken(Console& console) {
  std::optional<std::string> word = console.readWord();
  if (!word) throw InputEnded{};
  return makeToken(std::move(*word));
}

void waitKey(Console& console) {
  if (!console.waitKey()) throw InputEnded{};
}

// The first character picks one of two scans, and their rules differ. After a leading digit a
// point needs a digit behind it, so "5." gives 1; after a sign a trailing point passes, so "-5."
// gives 0. Both refuse an exponent, a second point and a number that starts with its point.
int16_t ctrl(const char* min) {
  int16_t k = 0;
  int16_t punto = 0;
  if (!isDigit(min[0]) && !isSign(min[0])) return 1;
  if (isDigit(min[0])) {
    for (const char* p = min + 1; *p != '\0'; ++p) {
      if (*p == '.') {
        ++punto;
        ++p;
      }
      if (!isDigit(*p)) k = 1;
      if (punto > 1) k = 1;
      // Without this break the loop's own step would carry p past the terminating zero.
      if (*p == '\0') break;  // a point that ends the token
    }
    return k;
  }
  if (min[1] == '\0' || min[1] == '.') return 1;
  for (const char* p = min + 1; *p != '\0'; ++p) {
    if (!isDigit(*p) && *p != '.') k = 1;
    if (*p == '.') ++punto;
    if (punto > 1) k = 1;
  }
  return k;
}

int16_t ctrl(const Token& token) {
  return token.fits ? ctrl(token.input) : int16_t{1};
}

double valueOf(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && isSign(text[pos])) negative = text[pos++] == '-';
  const size_t start = pos;
  size_t digits = 0;
  // Decimal exponent of the leading non-zero digit, to tell overflow from underflow.
  long lead = 0;
  bool seenNonZero = false;
  long intDigits = 0;
  while (pos < text.size() && isDigit(text[pos])) {
    if (text[pos] != '0' && !seenNonZero) seenNonZero = true;
    if (seenNonZero) ++intDigits;
    ++pos, ++digits;
  }
  // For "123" this gives 2. With no non-zero whole digit it gives -1, which the loop below
  // replaces once it meets one: "0.001" ends with -3.
  lead = intDigits - 1;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    long place = -1;
    while (pos < text.size() && isDigit(text[pos])) {
      if (text[pos] != '0' && !seenNonZero) {
        seenNonZero = true;
        lead = place;
      }
      --place;
      ++pos, ++digits;
    }
  }
  if (digits == 0) return 0.0;
  long exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    size_t e = pos + 1;
    bool expNegative = false;
    if (e < text.size() && isSign(text[e])) expNegative = text[e++] == '-';
    // An exponent mark without digits stays outside the number, so "2e" and "2e+" are both read as
    // 2.
    if (e < text.size() && isDigit(text[e])) {
      while (e < text.size() && isDigit(text[e])) {
        // The cap stops growth at six digits, so a long exponent cannot overflow, yet it keeps its
        // sign and size for the test below.
        if (exponent < 100000) exponent = exponent * 10 + (text[e] - '0');
        ++e;
      }
      if (expNegative) exponent = -exponent;
      pos = e;
    }
  }
  double value = 0.0;
  if (!decimalToDouble(text.substr(start, pos - start), value)) {
    // A failed conversion does not say which end of the range was passed. Doubles run from about
    // 1e-324 to 1e308, so the sign of the leading digit's power settles it: "1e400" gives 400 and
    // infinity, "1e-400" gives zero.
    value = (seenNonZero && lead + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

float narrow(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between the largest float and the next power of two: from here on the
  // nearest float is infinity (the tie goes to the even neighbour, which is infinity).
  constexpr double kOverflow = 0x1.ffffffp127;
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(value) >= kOverflow) {
    return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
  }
  // These values still round to the largest float, but they lie above it, where the language does
  // not define the cast.
  if (std::fabs(value) > kMax) {
    return std::signbit(value) ? -std::numeric_limits<float>::max()
                               : std::numeric_limits<float>::max();
  }
  return static_cast<float>(value);
}

std::optional<int16_t> wholeWithin(const Token& token, int16_t lo, int16_t hi) {
  const int16_t controllo = ctrl(token);
  const double whole = std::trunc(valueOf(token));
  // Written as a negated range test so that a NaN would fail too; infinity fails on either side.
  // Truncation comes first, so with bounds 0 and 3 both "3.9" and "-0.5" are accepted, as 3 and 0.
  if (controllo != 0 || !(whole >= lo && whole <= hi)) return std::nullopt;
  return static_cast<int16_t>(whole);
}

int16_t askBounded(Console& console, std::string_view heading, std::string_view note,
                   std::string_view cue, int16_t lo, int16_t hi) {
  // Only an accepted word or the InputEnded thrown by nextToken leaves this loop.
  for (;;) {
    console.clearScreen();
    console.write(heading);
    console.write(note);
    console.write(cue);
    if (const auto whole = wholeWithin(nextToken(console), lo, hi)) return *whole;
  }
}
