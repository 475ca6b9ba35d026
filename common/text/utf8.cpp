// The UTF-8 rules behind the character-set conversion, the key decoder, the Windows
// console's input and output, and the braille dots of the terminal graph.
#include "common/text/utf8.hpp"

namespace utf8 {

// Returns 0 for a byte that cannot begin a character: continuation bytes, 0xC0 and 0xC1, which
// could only start overlong forms, and bytes above 0xF4, which would pass U+10FFFF.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2 || lead > 0xF4) return 0;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

bool isCharacter(char32_t code, int length) {
  // Two-byte overlong forms need no test here, because sequenceLength already refuses their lead
  // bytes.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  return !overlong && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
}

// The code is not checked, so a surrogate would be written as three bytes. U+00E8 becomes 0xC3
// 0xA8.
void append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text must not be empty. The length is at least 1 even on failure, so a caller's loop always
// advances.
Decoded decodeFront(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const int length = sequenceLength(lead);
  if (length == 0) return {kReplacement, 1, false};
  char32_t code = length == 1 ? lead : leadBits(lead, length);
  const auto size = static_cast<size_t>(length);
  for (size_t i = 1; i < size; ++i) {
    if (i >= text.size() || !isContinuation(static_cast<unsigned char>(text[i]))) {
      // Only the lead is consumed, so a character right after a cut sequence is still decoded.
      return {kReplacement, 1, false};
    }
    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  if (!isCharacter(code, length)) return {kReplacement, size, false};
  return {code, size, true};
}

}  // namespace utf8

// For 'a', 0xE2, 0x82 the lead is found two bytes back but needs three, so the result is 1.
// Malformed bytes are not held back.
size_t wholeUtf8Prefix(std::string_view text) {
  // Only the last three bytes can belong to a sequence still under way.
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if (utf8::isContinuation(byte)) continue;  // look further back
    return static_cast<size_t>(utf8::sequenceLength(byte)) > back ? size - back : size;
  }
  return size;
}
