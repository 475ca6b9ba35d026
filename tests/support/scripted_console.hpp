// A console for tests: words come from a script, and everything the program does is
// recorded in one transcript, with clears and key waits marked where they happen.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "common/console/drawing_console.hpp"

class ScriptedConsole final : public DrawingConsole {
 public:
  static constexpr const char* kClear = "<CLS>";
  static constexpr const char* kKey = "<KEY>";

  // The script is split into words at white space, like a typed stream.
  explicit ScriptedConsole(const std::string& script = "") { feed(script); }

  void feed(const std::string& script) {
    std::istringstream words(script);
    for (std::string w; words >> w;) words_.push_back(w);
  }

  // A word as it is, bytes of any kind included.
  void pushWord(std::string word) { words_.push_back(std::move(word)); }

  void clearScreen() override {
    transcript += kClear;
    ++clears;
  }
  void write(std::string_view text) override { transcript += text; }
  std::optional<std::string> readWord() override {
    if (next_ == words_.size()) return std::nullopt;
    ++wordsRead;
    return words_[next_++];
  }
  bool waitKey() override {
    transcript += kKey;
    ++keyWaits;
    return true;
  }

  // What is on the screen now: everything since the last clear.
  std::string screen() const {
    const size_t at = transcript.rfind(kClear);
    return at == std::string::npos ? transcript : transcript.substr(at + 5);
  }
  size_t wordsLeft() const { return words_.size() - next_; }

  std::string transcript;
  int clears = 0;
  int keyWaits = 0;
  int wordsRead = 0;

 private:
  std::vector<std::string> words_;
  size_t next_ = 0;
};
