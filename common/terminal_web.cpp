// The process console in WebAssembly: bytes come from and go to the host that started the
// program (the page's terminal through a worker, or node's standard input and output).
// The host does what a terminal's driver does (echo, line editing); this side splits words,
// buffers output, waits for keys and draws the progress bar, as on a POSIX terminal.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "charset.hpp"
#include "escapes.hpp"
#include "terminal.hpp"

// The host's side, in JavaScript (web/host.js describes what each host provides).
// Up to `size` bytes into `buffer`: how many, 0 when the time ran out first, -1 when the input
// has ended. A negative time waits for ever.
EM_JS(int, webRead, (unsigned char* buffer, int size, int milliseconds), {
  return Module.host.read(HEAPU8.subarray(buffer, buffer + size), milliseconds);
});
// False when nobody can see the output any more.
EM_JS(int, webWrite, (const char* data, int size), {
  return Module.host.write(HEAPU8.slice(data, data + size)) ? 1 : 0;
});
EM_JS(int, webIsTerminal, (), { return Module.host && Module.host.terminal ? 1 : 0; });
EM_JS(int, webColumns, (), { return Module.host.columns ? Module.host.columns() : 0; });
EM_JS(int, webRows, (), { return Module.host.rows ? Module.host.rows() : 0; });
// The key-wait mode: single key presses, no echo, no line editing.
EM_JS(void, webKeyMode, (int on), {
  if (Module.host.keyMode) Module.host.keyMode(on != 0);
});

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

class WebConsole final : public Console {
 public:
  WebConsole()
      : terminal_(webIsTerminal() != 0),
        charset_(
            localeCharset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))),
        unicode_(charset_ == Charset::Utf8) {}

  ~WebConsole() override {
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
      const char c = static_cast<char>(in_[pos_]);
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

  bool isTerminal() const override { return terminal_; }
  bool unicode() const override { return unicode_; }
  std::optional<Size> size() const override {
    const int columns = webColumns();
    const int rows = webRows();
    if (columns <= 0 || rows <= 0) return std::nullopt;
    return Size{columns, rows};
  }

  void progress(double fraction) override {
    if (!terminal_ || outputFailed_) return;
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
  void prepareToRead() {
    working_ = false;
    hideProgress();
    flush();
  }

  // Key::Pressed at once when the host is no terminal: a piped run never pauses.
  Key awaitKey(const std::function<bool()>* elsewhere, int milliseconds) {
    prepareToRead();
    if (outputFailed_ || ended_) return Key::Ended;
    if (!terminal_) return Key::Pressed;
    webKeyMode(1);
    const Key key = readKey(elsewhere, milliseconds);
    webKeyMode(0);
    if (key == Key::Ended) ended_ = true;
    return key;
  }

  // One key press whole: the rest of an escape sequence or of a UTF-8 letter would otherwise
  // turn up at the start of the next word.
  Key readKey(const std::function<bool()>* elsewhere, int milliseconds) {
    unsigned char first = 0;
    for (;;) {
      if (elsewhere != nullptr && (*elsewhere)()) return Key::Pressed;
      const int got = webRead(&first, 1, milliseconds);
      if (got < 0) return Key::Ended;
      if (got == 1) break;
      if (elsewhere == nullptr) return Key::TimedOut;
    }
    unsigned char next = 0;
    const auto tail = [&next] { return webRead(&next, 1, kKeyTailMilliseconds) == 1; };
    if (first == 0x1b) {
      if (!tail()) return Key::Pressed;  // the Escape key itself
      if (next == '[') {
        while (tail() && !(next >= 0x40 && next <= 0x7e)) {
        }
      } else if (next == 'O') {
        tail();
      }
    } else if (unicode_ && first >= 0xC0) {
      for (int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1; more > 0 && tail();) {
        --more;
      }
    }
    return Key::Pressed;
  }

  bool fill() {
    if (ended_) return false;
    const int got = webRead(in_, static_cast<int>(sizeof in_), -1);
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(got);
    return true;
  }

  void append(std::string_view text) {
    if (outputFailed_) return;
    out_ += text;
    trackColumn(text);
    if (out_.size() >= kFlushAt) flush();
  }

  // A write that fails ends the input too: nobody can see the prompts any more.
  void flush() {
    if (!outputFailed_ && !out_.empty() &&
        webWrite(out_.data(), static_cast<int>(out_.size())) == 0) {
      outputFailed_ = true;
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

  const bool terminal_;
  const Charset charset_;
  const bool unicode_;

  unsigned char in_[4096];  // words typed but not read yet
  size_t pos_ = 0;
  size_t len_ = 0;
  bool ended_ = false;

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
  return std::make_unique<WebConsole>();
}
