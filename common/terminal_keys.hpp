// Key presses told apart in the bytes a terminal sends: letters, UTF-8 characters, the
// Escape key, and the escape sequences of arrows, editing and function keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One key press, as the bytes it came in. A key wait only needs to know that a key came, and
// where it ends, so that the bytes after it stay for the words.
struct KeyPress {
  std::string bytes;

  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Turns bytes into key presses, keeping a key whose bytes are split across reads. Without
// UTF-8 every byte that starts no escape sequence is one key. An ESC before a key is Alt with
// that key: one key press with it.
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
  void add(unsigned char byte) { pending_.push_back(static_cast<char>(byte)); }
  void emit(std::vector<KeyPress>& keys);  // the key under way is whole

  bool utf8_;
  State state_ = State::Ground;
  std::string pending_;        // the bytes of the key under way
  bool sawParameter_ = false;  // a digit or ';' came in the control sequence
  int more_ = 0;               // continuation bytes of a UTF-8 character still to come
};

// All the keys in the bytes, as if nothing more came after them.
std::vector<KeyPress> decodeKeys(std::string_view bytes, bool utf8);
