// The numeric entry shared by both programs: the well-formedness check of a typed word,
// its value, and the bounded prompt that asks for a whole number within fixed bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/console/console.hpp"

// Thrown when standard input has ended: no prompt can ever be answered again, so the
// program's main loop unwinds and ends normally.
struct InputEnded {};

// One entered word. `input` is the 10-byte buffer of the entry (9 bytes and the zero);
// a longer word is never stored in it, but stays whole in `word` for its value.
struct Token {
  char input[10] = {};
  bool fits = true;  // the word fits the buffer and holds no NUL byte
  std::string word;
};

Token makeToken(std::string word);

// Reads the next word; throws InputEnded at end of input.
Token nextToken(Console& console);
// Waits for one key; throws InputEnded when no key can come.
void waitKey(Console& console);

// 0 when the zero-terminated token is a well-formed number in the programs' notation, else 1.
int16_t ctrl(const char* min);
// The check of an entered word: a word that does not fit the buffer is malformed.
int16_t ctrl(const Token& token);

// The value of the longest leading decimal number of the text (sign, digits, point,
// exponent), correctly rounded; 0 when there is none. Independent of the locale.
double valueOf(std::string_view text);
inline double valueOf(const Token& token) {
  return valueOf(token.word);
}

// The nearest single-precision float, with overflow to infinity as IEEE rounding gives.
float narrow(double value);

// The choice a menu or a bounded prompt takes from a word: the word well formed and its
// value, truncated toward zero, from lo to hi (compared before any narrowing, so that 65537
// cannot wrap round into range); none otherwise.
std::optional<int16_t> wholeWithin(const Token& token, int16_t lo, int16_t hi);

// Asks for a whole number from lo to hi: clears the screen, writes the three texts, reads
// a word, and repeats until the word is well formed and its truncated value is in range.
int16_t askBounded(Console& console, std::string_view heading, std::string_view note,
                   std::string_view cue, int16_t lo, int16_t hi);
