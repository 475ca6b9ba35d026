// The process console on POSIX systems: words from file descriptor 0, text to 1.
// Everything written is flushed before any read or key wait.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "escapes.hpp"
#include "terminal.hpp"

namespace {

constexpr const char* kClear = esc::kClearScreen;

class PosixConsole final : public Console {
 public:
  ~PosixConsole() override { flush(); }

  void clearScreen() override { out_ += kClear; }
  void write(std::string_view text) override { out_ += text; }

  std::optional<std::string> readWord() override {
    flush();
    std::string word;
    for (;;) {
      if (pos_ == len_ && !fill()) {
        if (word.empty()) return std::nullopt;
        return word;
      }
      const char c = in_[pos_];
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
      if (space && !word.empty()) return word;
      ++pos_;
      if (!space) word += c;
    }
  }

  bool waitKey() override {
    flush();
    if (!isatty(0)) return true;
    char key;
    return ::read(0, &key, 1) == 1;
  }

 private:
  bool fill() {
    for (;;) {
      const ssize_t got = ::read(0, in_, sizeof in_);
      if (got > 0) {
        pos_ = 0;
        len_ = static_cast<size_t>(got);
        return true;
      }
      if (got < 0 && errno == EINTR) continue;
      return false;
    }
  }

  void flush() {
    size_t done = 0;
    while (done < out_.size()) {
      const ssize_t put = ::write(1, out_.data() + done, out_.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    out_.clear();
  }

  char in_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
  std::string out_;
};

}  // namespace

std::unique_ptr<Console> openTerminalConsole() { return std::make_unique<PosixConsole>(); }
