// Key presses told apart in the bytes a terminal sends: letters, UTF-8 characters, the
// Escape key, and the escape sequences of arrows, editing and function keys.
#pragma once

#include <string_view>
#include <vector>

struct KeyPress {
  enum class Name {
    Character,  // `character` holds it (a control character too: Enter is 13 or 10)
    Escape,
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    Function,  // `number` is 1 for F1 and so on
    Other,     // a sequence or a byte that names no key above: still one key press
  };
  Name name = Name::Other;
  char32_t character = 0;
  int number = 0;
  bool alt = false;  // Escape came first: Alt with a letter

  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The numbers n of F1 to F12 in ESC [ n ~, with the gaps of the terminals' numbering.
inline constexpr int kFunctionKeyCodes[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

// Turns bytes into key presses, keeping a key whose bytes are split across reads. Without
// UTF-8 every byte that starts no escape sequence is one key.
class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // Every key that the bytes complete is appended to `keys`.
  void feed(std::string_view bytes, std::vector<KeyPress>& keys);
  // No further byte came in time: a key under way ends with what it has (so a lone ESC is
  // the Escape key, and ESC [ with nothing after it is Alt-[).
  void timeOut(std::vector<KeyPress>& keys);
  // Some bytes of a key have come, and not all of it.
  bool midKey() const { return state_ != State::Ground; }

 private:
  enum class State { Ground, Escape, Csi, ConsoleFunction, Ss3, Utf8 };
  // One byte, by the state it comes in.
  void take(unsigned char byte, std::vector<KeyPress>& keys);
  void takeFirst(unsigned char byte, std::vector<KeyPress>& keys);         // of a key
  void takeAfterEscape(unsigned char byte, std::vector<KeyPress>& keys);   // after ESC alone
  void takeInSequence(unsigned char byte, std::vector<KeyPress>& keys);    // after ESC [
  void takeContinuation(unsigned char byte, std::vector<KeyPress>& keys);  // of a UTF-8 character
  void emit(KeyPress key, std::vector<KeyPress>& keys);

  bool utf8_;
  State state_ = State::Ground;
  bool alt_ = false;
  int param_ = 0;  // the first number of a control sequence: the only one a key needs
  int paramCount_ = 0;
  char32_t code_ = 0;  // a UTF-8 character under way
  int more_ = 0;       // its continuation bytes still to come
  int length_ = 0;     // its length in bytes
};

// All the keys in the bytes, as if nothing more came after them.
std::vector<KeyPress> decodeKeys(std::string_view bytes, bool utf8);
