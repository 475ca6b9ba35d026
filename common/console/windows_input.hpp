// What the Windows console hands the programs, as plain data: key events decoded into key
// presses, and wide-character text turned into UTF-8. No Windows header, so every build tests it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fields of one console key event that decide what it means, as the console reports
// them: key down or up, the virtual-key code, the character (0 for none) and the state of
// the shift keys.
struct ConsoleKeyEvent {
  bool down = true;
  uint16_t virtualKey = 0;
  char16_t character = 0;
  uint32_t controlKeys = 0;
};

// Bits of ConsoleKeyEvent::controlKeys, with the console's own values.
namespace winkey {
inline constexpr uint32_t kRightAlt = 0x0001;
inline constexpr uint32_t kLeftAlt = 0x0002;
inline constexpr uint32_t kRightCtrl = 0x0004;
inline constexpr uint32_t kLeftCtrl = 0x0008;
inline constexpr uint32_t kShift = 0x0010;
// Virtual-key codes that the decoding looks at.
inline constexpr uint16_t kCancel = 0x03;  // Ctrl-Break
inline constexpr uint16_t kAlt = 0x12;
inline constexpr uint16_t kC = 'C';
}  // namespace winkey

// A key that only changes other keys (Shift, Ctrl, Alt, the Windows and menu keys, the locks):
// pressed alone it is no key press.
bool isModifierKey(uint16_t virtualKey);

enum class KeyMeaning {
  Ignored,    // a release, a modifier alone
  Pressed,    // a key press that answers a key wait
  Interrupt,  // Ctrl-C or Ctrl-Break: the process ends as it would anywhere else
};

// A character typed as Alt and digits on the numeric pad comes with the release of Alt: that
// release is the key press.
KeyMeaning decodeKeyEvent(const ConsoleKeyEvent& event);

// The bytes a terminal sends for the key of a key press, as the console's key decoding reads
// them: the UTF-8 of its character, or the escape sequence of an arrow, an editing or a
// function key; a key of no other kind is a sequence that names no key (still one press).
std::string keyBytes(const ConsoleKeyEvent& event);

// Wide-character text from the console turned into UTF-8, a read at a time. A surrogate pair
// may come split over two reads; a surrogate without its other half becomes U+FFFD.
// Ctrl-Z (U+001A) ends the input, as the end of a file: the text before it still counts.
class WideToUtf8 {
 public:
  std::string feed(std::u16string_view wide);
  bool ended() const { return ended_; }

 private:
  char16_t high_ = 0;  // the first half of a pair whose second half is still to come
  bool ended_ = false;
};
