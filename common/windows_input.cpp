// Decoding of the Windows console's key events and of its wide-character text, kept apart
// from the Windows calls so that the rules are plain functions.
#include "windows_input.hpp"

#include "terminal_keys.hpp"

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEndOfFile = 0x1A;

void appendUtf8(std::string& out, char32_t code) {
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

bool isHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool isModifierKey(uint16_t virtualKey) {
  switch (virtualKey) {
    case 0x10:  // Shift
    case 0x11:  // Ctrl
    case 0x12:  // Alt
    case 0x14:  // Caps Lock
    case 0x5B:  // left Windows key
    case 0x5C:  // right Windows key
    case 0x90:  // Num Lock
    case 0x91:  // Scroll Lock
    case 0xA0:  // left and right Shift, Ctrl and Alt, each on its own
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
      return true;
    default:
      return false;
  }
}

KeyMeaning decodeKeyEvent(const ConsoleKeyEvent& event) {
  if (!event.down) {
    return event.virtualKey == winkey::kAlt && event.character != 0 ? KeyMeaning::Pressed
                                                                    : KeyMeaning::Ignored;
  }
  if (event.virtualKey == winkey::kCancel) return KeyMeaning::Interrupt;
  // Right Alt on many keyboards is AltGr and reports Ctrl as well: AltGr and C is a letter.
  const bool ctrl = (event.controlKeys & (winkey::kLeftCtrl | winkey::kRightCtrl)) != 0;
  const bool alt = (event.controlKeys & (winkey::kLeftAlt | winkey::kRightAlt)) != 0;
  if (event.character == 0x03 || (ctrl && !alt && event.virtualKey == winkey::kC)) {
    return KeyMeaning::Interrupt;
  }
  return isModifierKey(event.virtualKey) ? KeyMeaning::Ignored : KeyMeaning::Pressed;
}

std::string keyBytes(const ConsoleKeyEvent& event) {
  std::string bytes;
  if (event.character != 0) {
    const bool surrogate = event.character >= 0xD800 && event.character <= 0xDFFF;
    appendUtf8(bytes, surrogate ? kReplacement : event.character);
    return bytes;
  }
  const uint16_t key = event.virtualKey;
  switch (key) {
    case 0x26:
      return "\x1b[A";  // up
    case 0x28:
      return "\x1b[B";  // down
    case 0x27:
      return "\x1b[C";  // right
    case 0x25:
      return "\x1b[D";  // left
    case 0x24:
      return "\x1b[H";  // Home
    case 0x23:
      return "\x1b[F";  // End
    case 0x2D:
      return "\x1b[2~";  // Insert
    case 0x2E:
      return "\x1b[3~";  // Delete
    case 0x21:
      return "\x1b[5~";  // Page Up
    case 0x22:
      return "\x1b[6~";  // Page Down
    default:
      break;
  }
  const int function = key >= 0x70 && key <= 0x7B ? kFunctionKeyCodes[key - 0x70] : 0;  // F1-F12
  return "\x1b[" + std::to_string(function) + "~";
}

std::string WideToUtf8::feed(std::u16string_view wide) {
  std::string out;
  for (const char16_t unit : wide) {
    if (ended_) break;
    if (high_ != 0) {
      const char16_t high = high_;
      high_ = 0;
      if (isLow(unit)) {
        appendUtf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      appendUtf8(out, kReplacement);
    }
    if (unit == kEndOfFile) {
      ended_ = true;
    } else if (isHigh(unit)) {
      high_ = unit;
    } else if (isLow(unit)) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

size_t wholeUtf8Prefix(std::string_view text) {
  // Only the last three bytes can belong to a sequence still under way.
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back && byte < 0xF8 ? size - back : size;
  }
  return size;
}
