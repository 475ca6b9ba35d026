// The programs' output split into plain text and control sequences, for a console that has
// no sequences of its own and carries each one out through its own calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One control sequence: ESC '[', an optional '?', numbers separated by ';', a final letter.
// A number left out is -1.
struct ControlSequence {
  bool question = false;
  std::vector<int> numbers;
  char final = 0;

  // The n-th number, or the fallback when it is missing or left out.
  int number(size_t n, int fallback) const {
    return n < numbers.size() && numbers[n] >= 0 ? numbers[n] : fallback;
  }
  bool operator==(const ControlSequence&) const = default;
};

struct OutputPiece {
  std::string text;  // plain text, when `sequence.final` is 0
  ControlSequence sequence;
  bool operator==(const OutputPiece&) const = default;
};

// Takes output a buffer at a time: a sequence cut at the end of one waits for the rest.
// An ESC that starts no sequence of this form is passed on as text.
class EscapeSplitter {
 public:
  std::vector<OutputPiece> feed(std::string_view output);

 private:
  std::string held_;
};
