// Splitting output into text and control sequences, a buffer at a time.
#include "common/console/escape_split.hpp"

namespace {

constexpr char kEscape = '\x1b';

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The final bytes of a control sequence.
bool isFinal(char c) {
  return c >= 0x40 && c <= 0x7e;
}

void addText(std::vector<OutputPiece>& pieces, std::string_view text) {
  if (text.empty()) return;
  if (!pieces.empty() && pieces.back().sequence.final == 0) {
    pieces.back().text += text;
  } else {
    pieces.push_back(OutputPiece{std::string(text), {}});
  }
}

enum class Parsed { Whole, Cut, NotOne };

// Reads one sequence at the start of the text (which starts with ESC).
Parsed parse(std::string_view text, ControlSequence& sequence, size_t& length) {
  if (text.size() < 2) return Parsed::Cut;
  if (text[1] != '[') return Parsed::NotOne;
  size_t at = 2;
  if (at < text.size() && text[at] == '?') {
    sequence.question = true;
    ++at;
  }
  int number = -1;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (isDigit(c)) {
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      if (number > 9999) return Parsed::NotOne;
    } else if (c == ';') {
      sequence.numbers.push_back(number);
      number = -1;
    } else if (isFinal(c)) {
      if (number >= 0 || !sequence.numbers.empty()) sequence.numbers.push_back(number);
      sequence.final = c;
      length = at + 1;
      return Parsed::Whole;
    } else {
      return Parsed::NotOne;
    }
  }
  return Parsed::Cut;
}

}  // namespace

std::vector<OutputPiece> EscapeSplitter::feed(std::string_view output) {
  // Output is read where it lies; only a sequence cut at the last call's end is joined up.
  std::string all;
  std::string_view rest = output;
  if (!held_.empty()) {
    all = std::move(held_);
    all += output;
    held_.clear();
    rest = all;
  }
  std::vector<OutputPiece> pieces;
  while (!rest.empty()) {
    const size_t escape = rest.find(kEscape);
    addText(pieces, rest.substr(0, escape));
    if (escape == std::string_view::npos) break;
    rest.remove_prefix(escape);
    ControlSequence sequence;
    size_t length = 0;
    const Parsed parsed = parse(rest, sequence, length);
    if (parsed == Parsed::Cut) {
      held_ = std::string(rest);
      break;
    }
    if (parsed == Parsed::NotOne) {
      addText(pieces, rest.substr(0, 1));
      rest.remove_prefix(1);
      continue;
    }
    pieces.push_back(OutputPiece{{}, std::move(sequence)});
    rest.remove_prefix(length);
  }
  return pieces;
}
