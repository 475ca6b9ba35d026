// The process console on POSIX systems: words from file descriptor 0, text to 1.
// Output is buffered and flushed before every read and key wait; key presses are read from
// the terminal itself, apart from the words already read, so a key wait never eats a word.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "charset.hpp"
#include "escapes.hpp"
#include "terminal.hpp"
#include "terminal_mode_posix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr size_t kFlushAt = 64 * 1024;       // a long table goes out in large writes
constexpr milliseconds kProgressDelay{500};  // quick work shows no bar at all
constexpr milliseconds kProgressEvery{100};  // the bar is redrawn at most this often
constexpr int kKeyTailMilliseconds = 20;     // the bytes of one key press come together
constexpr int kTabWidth = 8;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
}

// For descriptors someone left non-blocking: wait instead of spinning on EAGAIN.
void awaitReady(int fd, short events) {
  // An error or hang-up also ends this wait, as poll reports those unasked; the write that is then
  // tried again brings out the error.
  pollfd ready{fd, events, 0};
  poll(&ready, 1, -1);
}

// Waits up to the given time for input; true when there is some (or the input has ended,
// which the read then tells).
bool awaitInput(int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd ready{0, POLLIN, 0};
    const int got = poll(&ready, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (got > 0) return true;
    if (got == 0) return false;
    if (errno != EINTR) return true;
  }
}

// One byte from standard input; false at end of input or on a read error.
bool readByte(unsigned char& byte) {
  for (;;) {
    const ssize_t got = ::read(0, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      awaitReady(0, POLLIN);
      continue;
    }
    return false;
  }
}

// A further byte of the key press just read, if it follows at once.
bool tailByte(unsigned char& byte) {
  return awaitInput(kKeyTailMilliseconds) && readByte(byte);
}

class PosixConsole final : public Console {
 public:
  PosixConsole()
      : inputTerminal_(isatty(0) == 1),
        outputTerminal_(isatty(1) == 1),
        charset_(
            localeCharset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))),
        unicode_(charset_ == Charset::Utf8) {}

  ~PosixConsole() override {
    hideProgress();
    flush();
  }

  void clearScreen() override {
    hideProgress();
    append(esc::kClearScreen);
    column_ = 0;
  }

  void write(std::string_view text) override {
    hideProgress();
    if (unicode_ || isAscii(text)) {
      append(text);
    } else {
      append(toCharset(text, charset_));
    }
  }

  std::optional<std::string> readWord() override {
    prepareToRead();
    if (outputFailed_) return std::nullopt;
    std::string word;
    for (;;) {
      if (pos_ == len_ && !fill()) {
        if (word.empty()) return std::nullopt;
        return word;
      }
      const char c = in_[pos_];
      if (isSpace(c) && !word.empty()) return word;
      ++pos_;
      if (!isSpace(c)) word += c;
    }
  }

  bool waitKey() override { return awaitKey(nullptr, -1) == Key::Pressed; }
  Key waitKeyFor(int milliseconds) override { return awaitKey(nullptr, std::max(0, milliseconds)); }
  Key waitKeyOr(const std::function<bool()>& elsewhere, int sliceMilliseconds) override {
    return awaitKey(&elsewhere, std::max(1, sliceMilliseconds));
  }

  bool isTerminal() const override { return outputTerminal_; }
  bool unicode() const override { return unicode_; }
  std::optional<Size> size() const override {
    winsize window{};
    if (ioctl(1, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) {
      return std::nullopt;
    }
    return Size{window.ws_col, window.ws_row};
  }

  void progress(double fraction) override {
    if (!outputTerminal_ || outputFailed_) return;
    const auto now = Clock::now();
    if (!working_) {
      working_ = true;
      workStart_ = now;
      return;
    }
    if (now - workStart_ < kProgressDelay || now - lastDraw_ < kProgressEvery) return;
    drawBar(fraction);
    lastDraw_ = now;
  }

  void progressDone() override {
    working_ = false;
    if (barShown_) {
      hideProgress();
      flush();
    }
  }

 private:
  // A read or a key wait also means that any work under way is over.
  void prepareToRead() {
    working_ = false;
    hideProgress();
    flush();
  }

  // Key::Pressed at once when the input is no terminal: a piped run never pauses.
  // Without `elsewhere`, one wait of the given time (for ever when negative); with it, slice
  // after slice in one and the same key-wait mode until it answers or a key comes.
  Key awaitKey(const std::function<bool()>* elsewhere, int milliseconds) {
    prepareToRead();
    if (outputFailed_ || keysEnded_) return Key::Ended;
    if (!inputTerminal_) return Key::Pressed;
    const KeyWaitMode mode(0);
    for (;;) {
      if (elsewhere != nullptr && (*elsewhere)()) return Key::Pressed;
      if (milliseconds < 0 || awaitInput(milliseconds)) break;
      if (elsewhere == nullptr) return Key::TimedOut;
    }
    if (!readKey()) {
      keysEnded_ = true;
      wordsEnded_ = true;
      return Key::Ended;
    }
    return Key::Pressed;
  }

  // Reads one key press whole: the rest of an escape sequence or of a UTF-8 letter would
  // otherwise turn up at the start of the next word.
  bool readKey() const {
    unsigned char first = 0;
    if (!readByte(first)) return false;
    unsigned char next = 0;
    if (first == 0x1b) {
      if (!tailByte(next)) return true;  // the Escape key itself
      if (next == '[') {
        while (tailByte(next) && !(next >= 0x40 && next <= 0x7e)) {
        }
      } else if (next == 'O') {
        tailByte(next);
      }
    } else if (unicode_ && first >= 0xC0) {
      for (int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1; more > 0 && tailByte(next);) {
        --more;
      }
    }
    return true;
  }

  bool fill() {
    while (!wordsEnded_) {
      const ssize_t got = ::read(0, in_, sizeof in_);
      if (got > 0) {
        pos_ = 0;
        len_ = static_cast<size_t>(got);
        return true;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        awaitReady(0, POLLIN);
        continue;
      }
      wordsEnded_ = true;
    }
    return false;
  }

  void append(std::string_view text) {
    if (outputFailed_) return;
    out_ += text;
    trackColumn(text);
    if (out_.size() >= kFlushAt) flush();
  }

  // A write that fails (a closed pipe, a vanished terminal) ends the input too: nobody can
  // see the prompts any more, and the program must not go on asking.
  void flush() {
    size_t done = 0;
    while (!outputFailed_ && done < out_.size()) {
      const ssize_t put = ::write(1, out_.data() + done, out_.size() - done);
      if (put > 0) {
        done += static_cast<size_t>(put);
      } else if (put < 0 && errno == EINTR) {
        continue;
      } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        awaitReady(1, POLLOUT);
      } else {
        outputFailed_ = true;
      }
    }
    out_.clear();
  }

  // The cursor's column after the text, as far as it can be known: the progress bar needs
  // it to come back to where the text left off. Escape sequences make it unknown (-1) until
  // the next line begins.
  void trackColumn(std::string_view text) {
    const size_t lineBreak = text.find_last_of('\n');
    if (lineBreak != std::string_view::npos) {
      column_ = 0;
      text.remove_prefix(lineBreak + 1);
    }
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\r') {
        column_ = 0;
      } else if (column_ < 0) {
        continue;
      } else if (c == '\t') {
        column_ = (column_ / kTabWidth + 1) * kTabWidth;
      } else if (byte < 0x20 || byte == 0x7f) {
        column_ = -1;
      } else if (!unicode_ || (byte & 0xC0) != 0x80) {
        ++column_;
      }
    }
  }

  void drawBar(double fraction) {
    if (column_ < 0) return;  // better no bar than a garbled screen
    const auto window = size();
    const int columns = window ? window->columns : 80;
    if (columns < 24) return;
    if (!barShown_) {
      // The bar takes a line of its own: below the text when a line is under way.
      barBelow_ = column_ > 0;
      if (barBelow_) {
        if (column_ % columns == 0) return;  // the text just filled the width
        textColumn_ = column_ % columns;
        out_ += '\n';
      }
    }
    if (!(fraction >= 0)) fraction = 0;
    fraction = std::min(fraction, 1.0);
    const int width = std::min(50, columns - 10);
    const int filled = static_cast<int>(fraction * width);
    out_ += '\r';
    out_ += '[';
    out_.append(static_cast<size_t>(filled), '#');
    out_.append(static_cast<size_t>(width - filled), '.');
    out_ += "] " + std::to_string(static_cast<int>(fraction * 100)) + "%";
    out_ += esc::kEraseToLineEnd;
    barShown_ = true;
    flush();
  }

  void hideProgress() {
    if (!barShown_) return;
    barShown_ = false;
    out_ += '\r';
    out_ += esc::kEraseToLineEnd;
    if (barBelow_) {
      out_ += esc::kCursorUp;
      out_ += esc::cursorToColumn(textColumn_ + 1);
    }
  }

  const bool inputTerminal_;
  const bool outputTerminal_;
  const Charset charset_;
  const bool unicode_;

  char in_[4096];  // words typed but not read yet
  size_t pos_ = 0;
  size_t len_ = 0;
  // The end of the words (a pipe's end, Ctrl-D on a terminal) does not stop a terminal
  // from giving key presses; a terminal gone (read returns 0 in a key wait) ends both.
  bool wordsEnded_ = false;
  bool keysEnded_ = false;

  std::string out_;
  bool outputFailed_ = false;
  int column_ = 0;

  bool working_ = false;
  Clock::time_point workStart_{};
  Clock::time_point lastDraw_{};
  bool barShown_ = false;
  bool barBelow_ = false;
  int textColumn_ = 0;
};

}  // namespace

std::unique_ptr<Console> openTerminalConsole() {
  return std::make_unique<PosixConsole>();
}
