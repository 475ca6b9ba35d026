// Key presses told apart in the bytes a terminal sends: letters, UTF-8 characters, the
// Escape key, and the escape sequences of arrows, editing and function keys.
#pragma once

// Tells where the key presses end in the bytes a terminal sends, one byte at a time, so that
// what comes after a key stays for the words. Without UTF-8 every byte that starts no escape
// sequence is one key. An ESC before a key is Alt with that key: one key press with it. A key
// still under way when no further byte comes in time ends with what it has (so a lone ESC is
// the Escape key, and ESC [ with nothing after it is Alt-[).
class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // The next byte: how many key presses it completes. Most often the key ends with it (1) or
  // goes on (0). A byte that cannot be part of the sequence or character under way breaks it
  // off, and that key ends before it; the byte then starts anew, and is a key of its own (2)
  // or the start of one (1, with midKey() true).
  int take(unsigned char byte);
  // Some bytes of a key have come, and not all of it.
  bool midKey() const { return state_ != State::Ground; }

 private:
  enum class State { Ground, Escape, Csi, ConsoleFunction, Ss3, Utf8 };
  int takeFirst(unsigned char byte);         // of a key
  int takeAfterEscape(unsigned char byte);   // after ESC alone
  int takeInSequence(unsigned char byte);    // after ESC [
  int takeContinuation(unsigned char byte);  // of a UTF-8 character
  int emit();                                // the key under way is whole: 1

  bool utf8_;
  State state_ = State::Ground;
  bool sawParameter_ = false;  // a digit or ';' came in the control sequence
  int more_ = 0;               // continuation bytes of a UTF-8 character still to come
};
