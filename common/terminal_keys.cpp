// The key decoder: a small state machine over the bytes of a terminal's keyboard, so the
// rest of an arrow or of an accented letter never turns up at the start of the next word.
#include "terminal_keys.hpp"

#include <utility>

#include "utf8.hpp"

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyPress>& keys) {
  for (const char c : bytes) take(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::emit(std::vector<KeyPress>& keys) {
  keys.push_back(KeyPress{std::exchange(pending_, std::string())});
  state_ = State::Ground;
}

void KeyDecoder::take(unsigned char byte, std::vector<KeyPress>& keys) {
  switch (state_) {
    case State::Ground:
      takeFirst(byte, keys);
      return;
    case State::Escape:
      takeAfterEscape(byte, keys);
      return;
    case State::Csi:
      takeInSequence(byte, keys);
      return;
    case State::ConsoleFunction:
    case State::Ss3:
      add(byte);  // one byte ends these, whatever it is
      emit(keys);
      return;
    case State::Utf8:
      takeContinuation(byte, keys);
      return;
  }
}

void KeyDecoder::takeFirst(unsigned char byte, std::vector<KeyPress>& keys) {
  add(byte);
  if (byte == 0x1b) {
    state_ = State::Escape;
  } else if (utf8_ && byte >= 0x80 && utf8::sequenceLength(byte) > 1) {
    state_ = State::Utf8;
    more_ = utf8::sequenceLength(byte) - 1;
  } else {
    emit(keys);  // a byte no UTF-8 character starts with is a key of its own too
  }
}

void KeyDecoder::takeAfterEscape(unsigned char byte, std::vector<KeyPress>& keys) {
  if (byte == '[') {
    add(byte);
    state_ = State::Csi;
    sawParameter_ = false;
  } else if (byte == 'O') {
    add(byte);
    state_ = State::Ss3;
  } else if (byte == 0x1b) {
    add(byte);  // ESC ESC: Alt with the Escape key or with the sequence that follows
  } else {
    state_ = State::Ground;  // Alt with the key that this byte starts
    take(byte, keys);
  }
}

void KeyDecoder::takeInSequence(unsigned char byte, std::vector<KeyPress>& keys) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    add(byte);
    sawParameter_ = true;
  } else if (byte == '[' && !sawParameter_) {
    add(byte);
    state_ = State::ConsoleFunction;  // the Linux console's ESC [ [ A for F1
  } else if (byte >= 0x20 && byte <= 0x7E) {
    add(byte);  // private markers and intermediates go on, a final byte ends the sequence
    if (byte >= 0x40) emit(keys);
  } else {
    // A sequence broken off by a byte that cannot be in it: that byte starts anew.
    emit(keys);
    take(byte, keys);
  }
}

void KeyDecoder::takeContinuation(unsigned char byte, std::vector<KeyPress>& keys) {
  if (!utf8::isContinuation(byte)) {
    emit(keys);  // a character cut short
    take(byte, keys);
    return;
  }
  add(byte);
  if (--more_ == 0) emit(keys);
}

void KeyDecoder::timeOut(std::vector<KeyPress>& keys) {
  if (state_ != State::Ground) emit(keys);
}

std::vector<KeyPress> decodeKeys(std::string_view bytes, bool utf8) {
  KeyDecoder decoder(utf8);
  std::vector<KeyPress> keys;
  decoder.feed(bytes, keys);
  decoder.timeOut(keys);
  return keys;
}
