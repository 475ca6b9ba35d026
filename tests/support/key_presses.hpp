// The key presses in a terminal's bytes, each as the bytes it came in, told apart by the key
// decoder as the console's key wait uses it: byte by byte, and a key under way ends when no
// further byte comes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/console/terminal_keys.hpp"

class KeyPresses {
 public:
  explicit KeyPresses(bool utf8) : decoder_(utf8) {}

  // One more read's bytes.
  void feed(std::string_view bytes) {
    for (const char c : bytes) {
      const int completed = decoder_.take(static_cast<unsigned char>(c));
      // A key broken off by this byte ends before it.
      if (completed == 2 || (completed == 1 && decoder_.midKey())) {
        keys_.push_back(std::exchange(pending_, std::string()));
      }
      pending_ += c;
      if (completed > 0 && !decoder_.midKey()) {
        keys_.push_back(std::exchange(pending_, std::string()));
      }
    }
  }
  // No further byte came in time: the keys, the one under way ending with what it has.
  std::vector<std::string> timeOut() {
    if (decoder_.midKey()) keys_.push_back(std::exchange(pending_, std::string()));
    return keys_;
  }

 private:
  KeyDecoder decoder_;
  std::string pending_;
  std::vector<std::string> keys_;
};

// All the keys in the bytes, as if nothing more came after them.
inline std::vector<std::string> keyPresses(std::string_view bytes, bool utf8) {
  KeyPresses keys(utf8);
  keys.feed(bytes);
  return keys.timeOut();
}
