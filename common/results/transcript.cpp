// The transcript: the plain text of what is written, control sequences and control bytes
// left out, each typed word with the line end the terminal's echo gives it.
#include "common/results/transcript.hpp"

#include <cerrno>

namespace {

// The text without control bytes: only the line ends and tabs the dialogue lays out with.
std::string plain(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != '\x7f') {
      kept += c;
    } else if (c == '\n' || c == '\t') {
      kept += c;
    }
  }
  return kept;
}

}  // namespace

TranscriptConsole::TranscriptConsole(DrawingConsole& console, std::FILE* file)
    : console_(console), file_(file) {}

void TranscriptConsole::keep(std::string_view text) {
  if (failure_ || text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failure_ = errno != 0 ? errno : EIO;
    return;
  }
  lineOpen_ = text.back() != '\n';
}

// At every wait for the user the file holds all that is on the screen.
void TranscriptConsole::flush() {
  if (failure_) return;
  errno = 0;
  if (std::fflush(file_) != 0) failure_ = errno != 0 ? errno : EIO;
}

void TranscriptConsole::clearScreen() {
  console_.clearScreen();
  if (lineOpen_) keep("\n");
}

void TranscriptConsole::write(std::string_view text) {
  console_.write(text);
  if (screenState().alternateScreen) return;  // a graph is drawn there
  for (const OutputPiece& piece : splitter_.feed(text)) {
    if (piece.sequence.final == 0) keep(plain(piece.text));
  }
}

std::optional<std::string> TranscriptConsole::readWord() {
  flush();
  std::optional<std::string> word = console_.readWord();
  if (word) {
    keep(plain(*word) + "\n");
  }
  return word;
}

bool TranscriptConsole::waitKey() {
  flush();
  return console_.waitKey();
}

bool TranscriptConsole::waitKeyOr(const std::function<bool()>& elsewhere, int sliceMilliseconds) {
  flush();
  return console_.waitKeyOr(elsewhere, sliceMilliseconds);
}

void TranscriptConsole::changeScreen(const ScreenState&, const ScreenState& to,
                                     std::function<void()> redraw) {
  console_.setScreenState(to, std::move(redraw));
}

std::error_code TranscriptConsole::close() {
  flush();
  return console_.close();
}
