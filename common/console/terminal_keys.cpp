// The key decoder: a small state machine over the bytes of a terminal's keyboard, so the
// rest of an arrow or of an accented letter never turns up at the start of the next word.
#include "common/console/terminal_keys.hpp"

#include "common/text/utf8.hpp"

int KeyDecoder::emit() {
  state_ = State::Ground;
  return 1;
}

int KeyDecoder::take(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      return takeFirst(byte);
    case State::Escape:
      return takeAfterEscape(byte);
    case State::Csi:
      return takeInSequence(byte);
    case State::ConsoleFunction:
    case State::Ss3:
      return emit();  // one byte ends these, whatever it is
    case State::Utf8:
      return takeContinuation(byte);
  }
  return 0;
}

int KeyDecoder::takeFirst(unsigned char byte) {
  if (byte == 0x1b) {
    state_ = State::Escape;
    return 0;
  }
  if (utf8_ && byte >= 0x80 && utf8::sequenceLength(byte) > 1) {
    state_ = State::Utf8;
    more_ = utf8::sequenceLength(byte) - 1;
    return 0;
  }
  return emit();  // a byte no UTF-8 character starts with is a key of its own too
}

int KeyDecoder::takeAfterEscape(unsigned char byte) {
  if (byte == '[') {
    state_ = State::Csi;
    sawParameter_ = false;
    return 0;
  }
  if (byte == 'O') {
    state_ = State::Ss3;
    return 0;
  }
  if (byte == 0x1b) return 0;  // ESC ESC: Alt with the Escape key or with the sequence after
  state_ = State::Ground;      // Alt with the key that this byte starts
  return take(byte);
}

int KeyDecoder::takeInSequence(unsigned char byte) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    sawParameter_ = true;
    return 0;
  }
  if (byte == '[' && !sawParameter_) {
    state_ = State::ConsoleFunction;  // the Linux console's ESC [ [ A for F1
    return 0;
  }
  if (byte >= 0x20 && byte <= 0x7E) {
    // Private markers and intermediates go on, a final byte ends the sequence.
    return byte >= 0x40 ? emit() : 0;
  }
  // A sequence broken off by a byte that cannot be in it: that byte starts anew.
  emit();
  return 1 + take(byte);
}

int KeyDecoder::takeContinuation(unsigned char byte) {
  if (!utf8::isContinuation(byte)) {
    emit();  // a character cut short
    return 1 + take(byte);
  }
  return --more_ == 0 ? emit() : 0;
}
