// The platform-neutral process console: everything between the programs' Console calls and
// the few byte-level operations a platform's back end supplies.
#include "common/console/terminal_core.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "common/console/escapes.hpp"
#include "common/console/progress_bar.hpp"
#include "common/console/terminal_keys.hpp"

namespace {

using Input = TerminalBackend::Input;

constexpr size_t kFlushAt = 64 * 1024;    // a long table goes out in large writes
constexpr size_t kReadChunk = 4096;       // bytes taken from the input at a time
constexpr int kKeyTailMilliseconds = 20;  // the bytes of one key press come together
constexpr int kTabWidth = 8;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
}

class ProcessConsole final : public DrawingConsole {
 public:
  ProcessConsole(std::unique_ptr<TerminalBackend> backend, ConsoleClock clock)
      : backend_(std::move(backend)),
        clock_(std::move(clock)),
        inputTerminal_(backend_->inputIsTerminal()),
        outputTerminal_(backend_->outputIsTerminal()),
        charset_(backend_->charset()) {}

  ~ProcessConsole() override { close(); }

  std::error_code close() override {
    hideProgress();
    if (screenState().any()) setScreenState({});
    // The shell's prompt comes next: on a line of its own, not after the farewell.
    if (outputTerminal_ && column_ != 0) append("\n");
    flush();
    return outputError_;
  }

  void clearScreen() override {
    hideProgress();
    append(esc::kClearScreen);
    column_ = 0;
  }

  void write(std::string_view text) override {
    hideProgress();
    if (charset_ == Charset::Utf8 || isAscii(text)) {
      append(text);
    } else {
      append(toCharset(text, charset_));
    }
  }

  std::optional<std::string> readWord() override {
    prepareToRead();
    if (outputError_) return std::nullopt;
    // Keys kept for a key wait that did not come: they begin the next word, as typed.
    in_ += keysAhead_;
    keysAhead_.clear();
    std::string word;
    for (;;) {
      if (pos_ == in_.size() && !fill()) {
        if (word.empty()) return std::nullopt;
        return word;
      }
      const char c = in_[pos_];
      if (isSpace(c) && !word.empty()) return word;
      ++pos_;
      if (!isSpace(c)) word += c;
    }
  }

  bool waitKey() override { return awaitKey(nullptr, -1); }
  bool waitKeyOr(const std::function<bool()>& elsewhere, int sliceMilliseconds) override {
    return awaitKey(&elsewhere, std::max(1, sliceMilliseconds));
  }

  bool isTerminal() const override { return outputTerminal_; }
  bool unicode() const override { return charset_ == Charset::Utf8; }
  std::optional<Size> size() const override { return backend_->size(); }

  void progress(double fraction) override {
    if (!outputTerminal_ || outputError_ || !bar_.due(clock_())) return;
    const auto window = size();
    const std::string drawn = bar_.draw(fraction, column_, window ? window->columns : 80);
    if (drawn.empty()) return;
    out_ += drawn;
    flush();
  }

  void progressDone() override {
    bar_.workOver();
    if (bar_.shown()) {
      hideProgress();
      flush();
    }
  }

 private:
  void changeScreen(const ScreenState& from, const ScreenState& to,
                    std::function<void()> redraw) override {
    hideProgress();
    append(screenChange(from, to));
    flush();
    redraw_ = to.any() ? std::move(redraw) : nullptr;
    // Said as seen from the terminal's own state, which a stop or an end must go back to.
    backend_->recordScreen(screenChange(to, {}), screenChange({}, to));
  }

  // A read or a key wait also means that any work under way is over.
  void prepareToRead() {
    bar_.workOver();
    hideProgress();
    flush();
  }

  // The picture again, after a stop or a resize.
  void redraw() {
    if (!redraw_) return;
    redraw_();
    flush();
  }

  // A key came (or `elsewhere` answered), or at once when the input is no terminal: a piped
  // run never pauses. False when no key can come any more. Without `elsewhere`, one wait for
  // as long as it takes; with it, slice after slice of the given time in one and the same
  // key-wait mode until it answers or a key comes.
  bool awaitKey(const std::function<bool()>* elsewhere, int milliseconds) {
    prepareToRead();
    if (outputError_ || keysEnded_) return false;
    if (!inputTerminal_) return true;
    takeTypedLines();
    struct Mode {
      TerminalBackend& backend;
      const bool held = backend.enterKeyWait();
      ~Mode() {
        if (held) backend.leaveKeyWait();
      }
    } mode{*backend_};
    KeyDecoder decoder(unicode());
    for (;;) {
      const bool midKey = decoder.midKey();
      if (!midKey && elsewhere != nullptr && (*elsewhere)()) return true;
      if (const std::optional<bool> key =
              takeKeyByte(decoder, midKey ? kKeyTailMilliseconds : milliseconds, elsewhere)) {
        return *key;
      }
    }
  }

  // One byte of a key: whether the key wait is over and how (a key came or none can come any
  // more), nullopt while it goes on. One byte at a time, so that what is typed after the key
  // stays for the words.
  std::optional<bool> takeKeyByte(KeyDecoder& decoder, int milliseconds,
                                  const std::function<bool()>* elsewhere) {
    const bool midKey = decoder.midKey();
    char byte = 0;
    switch (keyByte(byte, milliseconds).what) {
      case Input::Bytes:
        if (decoder.take(static_cast<unsigned char>(byte)) > 0) return true;
        return std::nullopt;
      case Input::TimedOut:
        if (midKey) return true;  // the key's bytes are all there are
        if (elsewhere == nullptr) return false;
        return std::nullopt;
      case Input::Redraw:
        redraw();
        return std::nullopt;
      case Input::Ended:
        if (midKey) return true;
        // A terminal gone ends both the keys and the words.
        keysEnded_ = true;
        wordsEnded_ = true;
        return false;
    }
    return std::nullopt;
  }

  // Lines typed ahead are entered words: they move into the words before the key-wait mode
  // would hand their bytes to the key wait. Bytes without a line end are keys pressed after
  // the last key wait's key (a terminal gives them over as a line of their own once its
  // line editing is back): they are kept for the next key wait.
  void takeTypedLines() {
    while (!wordsEnded_) {
      const size_t had = in_.size() - pos_;
      const Input got = readInto(0);
      if (got == Input::TimedOut) return;
      if (got == Input::Redraw) redraw();
      if (got != Input::Bytes) continue;
      const std::string_view taken = std::string_view(in_).substr(pos_ + had);
      const size_t lineEnd = taken.find_last_of('\n');
      const size_t keys =
          lineEnd == std::string_view::npos ? taken.size() : taken.size() - lineEnd - 1;
      keysAhead_.append(taken.substr(taken.size() - keys));
      in_.resize(in_.size() - keys);
    }
  }

  // The next byte for a key wait: one kept from before, else one from the terminal.
  TerminalBackend::Read keyByte(char& byte, int milliseconds) {
    if (keysAhead_.empty()) return backend_->read(&byte, 1, milliseconds);
    byte = keysAhead_.front();
    keysAhead_.erase(0, 1);
    return {Input::Bytes, 1};
  }

  // One read onto the end of the words not read yet.
  Input readInto(int milliseconds) {
    if (pos_ == in_.size()) {
      in_.clear();
      pos_ = 0;
    }
    const size_t had = in_.size();
    in_.resize(had + kReadChunk);
    const TerminalBackend::Read got = backend_->read(in_.data() + had, kReadChunk, milliseconds);
    in_.resize(had + (got.what == Input::Bytes ? got.count : 0));
    if (got.what == Input::Ended) wordsEnded_ = true;
    return got.what;
  }

  bool fill() {
    while (!wordsEnded_) {
      const Input got = readInto(-1);
      if (got == Input::Bytes && pos_ < in_.size()) return true;
      if (got == Input::Redraw) redraw();
    }
    return false;
  }

  void append(std::string_view text) {
    if (outputError_) return;
    out_ += text;
    trackColumn(text);
    if (out_.size() >= kFlushAt) flush();
  }

  // A write that fails (a closed pipe, a vanished terminal) ends the input too: nobody can
  // see the prompts any more, and the program must not go on asking.
  void flush() {
    if (!outputError_ && !out_.empty()) outputError_ = backend_->write(out_);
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
    const bool utf8 = unicode();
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
      } else if (!utf8 || (byte & 0xC0) != 0x80) {
        ++column_;
      }
    }
  }

  // Erased before anything else is written, so that the text goes on where it left off.
  void hideProgress() { out_ += bar_.erase(); }

  const std::unique_ptr<TerminalBackend> backend_;
  const ConsoleClock clock_;
  const bool inputTerminal_;
  const bool outputTerminal_;
  const Charset charset_;

  std::string in_;  // words typed but not read yet, from pos_ on
  size_t pos_ = 0;
  std::string keysAhead_;  // bytes typed in a key-wait mode beyond its key
  // The end of the words (a pipe's end, Ctrl-D on a terminal) does not stop a terminal
  // from giving key presses; a terminal gone (its end in a key wait) ends both.
  bool wordsEnded_ = false;
  bool keysEnded_ = false;

  std::string out_;
  std::error_code outputError_;  // the reason the output is gone, once it is
  int column_ = 0;

  std::function<void()> redraw_;  // while a screen state is on

  ProgressBar bar_;
};

}  // namespace

std::unique_ptr<DrawingConsole> consoleOver(std::unique_ptr<TerminalBackend> backend,
                                            ConsoleClock clock) {
  return std::make_unique<ProcessConsole>(std::move(backend), std::move(clock));
}
