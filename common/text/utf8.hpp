// UTF-8, the programs' own text encoding, written down once: what a lead byte starts, which
// sequences are characters, a character's bytes, and where a text ends in whole sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// What stands for a character that cannot be told.
inline constexpr char32_t kReplacement = 0xFFFD;

// How many bytes the sequence that this byte starts has: 1 for ASCII, 2 to 4 for a lead
// byte, 0 for a byte that starts no character (a continuation, 0xC0, 0xC1, 0xF5 and above:
// those could only begin an overlong form or a code beyond U+10FFFF).
int sequenceLength(unsigned char lead);

inline bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The bits of the character that a lead byte of a sequence of that length carries; each
// continuation then adds six: code = code << 6 | (byte & 0x3F).
inline char32_t leadBits(unsigned char lead, int length) {
  return lead & (0x7F >> length);
}

// Whether a sequence of that length decoded to this code is a character: not an overlong
// form, not a surrogate, not beyond U+10FFFF.
bool isCharacter(char32_t code, int length);

// The bytes of a character (1 to 4).
void append(std::string& out, char32_t code);

// The character at the front of a text that is not empty, and how many bytes it takes. A
// byte that starts no character, or a sequence cut short, is not valid and takes its first
// byte only; a whole sequence that is no character is not valid and takes all its bytes.
struct Decoded {
  char32_t code;
  size_t length;
  bool valid;
};
Decoded decodeFront(std::string_view text);

}  // namespace utf8

// How many bytes of the text end on a whole UTF-8 sequence: a sequence cut at the end by a
// buffer boundary waits for the rest. Malformed bytes count as whole (they are written as
// replacement characters, not held).
size_t wholeUtf8Prefix(std::string_view text);
