// The key decoder: a small state machine over the bytes of a terminal's keyboard, so the
// rest of an arrow or of an accented letter never turns up at the start of the next word.
#include "terminal_keys.hpp"

#include <algorithm>

#include "utf8.hpp"

namespace {

using Name = KeyPress::Name;

KeyPress named(Name name) {
  KeyPress key;
  key.name = name;
  return key;
}

KeyPress character(char32_t c) {
  KeyPress key;
  key.name = Name::Character;
  key.character = c;
  return key;
}

KeyPress function(int number) {
  KeyPress key;
  key.name = Name::Function;
  key.number = number;
  return key;
}

// The letter that ends an arrow, Home/End or F1-F4, after ESC [ or ESC O.
bool letterKey(char final, KeyPress& key) {
  switch (final) {
    case 'A':
      key = named(Name::Up);
      return true;
    case 'B':
      key = named(Name::Down);
      return true;
    case 'C':
      key = named(Name::Right);
      return true;
    case 'D':
      key = named(Name::Left);
      return true;
    case 'H':
      key = named(Name::Home);
      return true;
    case 'F':
      key = named(Name::End);
      return true;
    case 'P':
      key = function(1);
      return true;
    case 'Q':
      key = function(2);
      return true;
    case 'R':
      key = function(3);
      return true;
    case 'S':
      key = function(4);
      return true;
    default:
      return false;
  }
}

// The number before '~' in ESC [ n ~.
KeyPress tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return named(Name::Home);
    case 2:
      return named(Name::Insert);
    case 3:
      return named(Name::Delete);
    case 4:
    case 8:
      return named(Name::End);
    case 5:
      return named(Name::PageUp);
    case 6:
      return named(Name::PageDown);
    default:
      break;
  }
  const auto* at = std::find(std::begin(kFunctionKeyCodes), std::end(kFunctionKeyCodes), number);
  if (at != std::end(kFunctionKeyCodes)) {
    return function(static_cast<int>(at - kFunctionKeyCodes) + 1);
  }
  return named(Name::Other);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyPress>& keys) {
  for (const char c : bytes) take(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::emit(KeyPress key, std::vector<KeyPress>& keys) {
  key.alt = key.alt || alt_;
  alt_ = false;
  state_ = State::Ground;
  keys.push_back(key);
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
      emit(byte >= 'A' && byte <= 'E' ? function(byte - 'A' + 1) : named(Name::Other), keys);
      return;
    case State::Ss3: {
      KeyPress key;
      if (!letterKey(static_cast<char>(byte), key)) key = named(Name::Other);
      emit(key, keys);
      return;
    }
    case State::Utf8:
      takeContinuation(byte, keys);
      return;
  }
}

void KeyDecoder::takeFirst(unsigned char byte, std::vector<KeyPress>& keys) {
  if (byte == 0x1b) {
    state_ = State::Escape;
  } else if (!utf8_ || byte < 0x80) {
    emit(character(byte), keys);
  } else if (utf8::sequenceLength(byte) > 1) {
    state_ = State::Utf8;
    length_ = utf8::sequenceLength(byte);
    more_ = length_ - 1;
    code_ = utf8::leadBits(byte, length_);
  } else {
    emit(named(Name::Other), keys);  // a byte no UTF-8 character starts with
  }
}

void KeyDecoder::takeAfterEscape(unsigned char byte, std::vector<KeyPress>& keys) {
  if (byte == '[') {
    state_ = State::Csi;
    param_ = 0;
    paramCount_ = 0;
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (byte == 0x1b) {
    alt_ = true;  // ESC ESC: Alt with the Escape key or with the sequence that follows
  } else {
    alt_ = true;
    state_ = State::Ground;
    take(byte, keys);
  }
}

void KeyDecoder::takeInSequence(unsigned char byte, std::vector<KeyPress>& keys) {
  if (byte >= '0' && byte <= '9') {
    if (paramCount_ == 0) paramCount_ = 1;
    if (paramCount_ == 1) param_ = std::min(param_ * 10 + (byte - '0'), 100000);
  } else if (byte == ';') {
    paramCount_ = std::max(paramCount_, 1) + 1;
  } else if (byte == '[' && paramCount_ == 0) {
    state_ = State::ConsoleFunction;  // the Linux console's ESC [ [ A for F1
  } else if (byte >= 0x20 && byte <= 0x3F) {
    // private markers and intermediates name no key of their own
  } else if (byte >= 0x40 && byte <= 0x7E) {
    KeyPress key;
    if (byte == '~') {
      key = tildeKey(param_);
    } else if (!letterKey(static_cast<char>(byte), key)) {
      key = named(Name::Other);
    }
    emit(key, keys);
  } else {
    // A sequence broken off by a byte that cannot be in it: that byte starts anew.
    emit(named(Name::Other), keys);
    take(byte, keys);
  }
}

void KeyDecoder::takeContinuation(unsigned char byte, std::vector<KeyPress>& keys) {
  if (!utf8::isContinuation(byte)) {
    emit(named(Name::Other), keys);  // a character cut short
    take(byte, keys);
    return;
  }
  code_ = (code_ << 6) | (byte & 0x3F);
  if (--more_ == 0) {
    emit(utf8::isCharacter(code_, length_) ? character(code_) : named(Name::Other), keys);
  }
}

void KeyDecoder::timeOut(std::vector<KeyPress>& keys) {
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
      emit(named(Name::Escape), keys);
      return;
    case State::Csi:
    case State::Ss3: {
      // ESC and one more byte only: Alt with that letter.
      KeyPress key = state_ == State::Ss3 ? character('O') : character('[');
      if (state_ == State::Csi && paramCount_ != 0) key = named(Name::Other);
      key.alt = key.name == Name::Character;
      emit(key, keys);
      return;
    }
    case State::ConsoleFunction:
    case State::Utf8:
      emit(named(Name::Other), keys);
      return;
  }
}

std::vector<KeyPress> decodeKeys(std::string_view bytes, bool utf8) {
  KeyDecoder decoder(utf8);
  std::vector<KeyPress> keys;
  decoder.feed(bytes, keys);
  decoder.timeOut(keys);
  return keys;
}
