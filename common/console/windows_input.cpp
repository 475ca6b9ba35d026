// Decoding of the Windows console's key events and of its wide-character text, kept apart
// from the Windows calls so that the rules are plain functions.
#include "common/console/windows_input.hpp"

#include "common/text/utf8.hpp"

namespace {

constexpr char16_t kEndOfFile = 0x1A;

// The numbers n of F1 to F12 in ESC [ n ~, with the gaps of the terminals' numbering.
constexpr int kFunctionKeyCodes[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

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
    utf8::append(bytes, surrogate ? utf8::kReplacement : char32_t{event.character});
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
        utf8::append(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      utf8::append(out, utf8::kReplacement);
    }
    if (unit == kEndOfFile) {
      ended_ = true;
    } else if (isHigh(unit)) {
      high_ = unit;
    } else if (isLow(unit)) {
      utf8::append(out, utf8::kReplacement);
    } else {
      utf8::append(out, unit);
    }
  }
  return out;
}
