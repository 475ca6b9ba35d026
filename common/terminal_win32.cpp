// The process console on Windows: words from standard input, text to standard output, each
// either a console (read and written in wide characters) or a pipe, a file or NUL (bytes).
// The console's modes are changed only while the program runs and always given back.
#include <windows.h>

#include <algorithm>
#include <string>

#include "charset.hpp"
#include "escape_split.hpp"
#include "escapes.hpp"
#include "terminal.hpp"
#include "terminal_win32.hpp"
#include "windows_input.hpp"

namespace {

constexpr size_t kFlushAt = 64 * 1024;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What the program changed on the console, and how to give it back: the output mode as found,
// and the screen state the terminal graph sets (alternate screen, hidden cursor, colours).
// Plain data, for the handler that runs on a thread of its own when the console is closed or
// interrupted.
struct Found {
  HANDLE output = INVALID_HANDLE_VALUE;  // the screen buffer the program started on
  DWORD outputMode = 0;
  WORD attributes = 0;  // the colours found
  volatile LONG modeChanged = 0;
  volatile LONG sequences = 0;  // the console carries out control sequences itself
  volatile LONG screenChanged = 0;
  HANDLE volatile alternate = nullptr;  // the alternate screen made by hand, while shown
};
Found gFound;

void writeWide(HANDLE output, std::wstring_view text) {
  DWORD written = 0;
  WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring widen(std::string_view text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

void showCursor(HANDLE output, bool shown) {
  CONSOLE_CURSOR_INFO cursor;
  if (GetConsoleCursorInfo(output, &cursor) == 0) return;
  cursor.bVisible = shown ? TRUE : FALSE;
  SetConsoleCursorInfo(output, &cursor);
}

// Idempotent: the exit path and the handler may both come here.
void giveBack() {
  if (InterlockedExchange(&gFound.screenChanged, 0) != 0) {
    if (gFound.sequences != 0) {
      writeWide(gFound.output, widen(std::string(esc::graph::kResetColours) +
                                     esc::graph::kCursorShow + esc::graph::kAlternateScreenOff));
    } else {
      SetConsoleActiveScreenBuffer(gFound.output);
      SetConsoleTextAttribute(gFound.output, gFound.attributes);
      showCursor(gFound.output, true);
    }
  }
  if (InterlockedExchange(&gFound.modeChanged, 0) != 0) {
    SetConsoleMode(gFound.output, gFound.outputMode);
  }
}

// Ctrl-C, Ctrl-Break, the console window closed, the session ending: the console as found,
// then the system's own handling ends the process.
BOOL WINAPI onControl(DWORD) {
  giveBack();
  return FALSE;
}

// The colour number of a text colour sequence: 30 to 37 and 90 to 97 name the colours in
// the order red, green, blue by bits; the console's attributes have them the other way round.
WORD consoleColour(int code) {
  const int bright = code >= 90 ? 8 : 0;
  const int ansi = code - (code >= 90 ? 90 : 30);
  return static_cast<WORD>(bright | (ansi & 1 ? 4 : 0) | (ansi & 2 ? 2 : 0) | (ansi & 4 ? 1 : 0));
}

// The output of a real console. Control sequences go to the console as they are where it
// carries them out; elsewhere each is carried out here through the console's own calls.
// Either way the screen state they set is recorded, so that it can be undone.
class ConsoleScreen {
 public:
  explicit ConsoleScreen(HANDLE output) {
    gFound.output = output;
    GetConsoleMode(output, &gFound.outputMode);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(output, &info) != 0) gFound.attributes = info.wAttributes;
    SetConsoleCtrlHandler(onControl, TRUE);
    const DWORD wanted =
        gFound.outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    if (wanted == gFound.outputMode) {
      gFound.sequences = 1;
    } else if (SetConsoleMode(output, wanted) != 0) {
      gFound.sequences = 1;
      gFound.modeChanged = 1;
    }
  }
  ~ConsoleScreen() {
    giveBack();
    if (HANDLE alternate = gFound.alternate) {
      gFound.alternate = nullptr;
      CloseHandle(alternate);
    }
    SetConsoleCtrlHandler(onControl, FALSE);
  }
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  // False when the console no longer takes output.
  bool write(std::string_view utf8) {
    bool written = true;
    for (const OutputPiece& piece : splitter_.feed(utf8)) {
      if (piece.sequence.final == 0) {
        written = put(widen(piece.text)) && written;
      } else if (gFound.sequences != 0) {
        note(piece.sequence);
        written = put(widen(piece.text.empty() ? encode(piece.sequence) : piece.text)) && written;
      } else {
        note(piece.sequence);
        carryOut(piece.sequence);
      }
    }
    return written;
  }

  std::optional<Console::Size> size() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(active(), &info) == 0) return std::nullopt;
    return Console::Size{info.srWindow.Right - info.srWindow.Left + 1,
                         info.srWindow.Bottom - info.srWindow.Top + 1};
  }

 private:
  HANDLE active() const {
    HANDLE alternate = gFound.alternate;
    return alternate != nullptr ? alternate : gFound.output;
  }

  bool put(std::wstring_view wide) {
    size_t done = 0;
    while (done < wide.size()) {
      DWORD put = 0;
      if (WriteConsoleW(active(), wide.data() + done, static_cast<DWORD>(wide.size() - done), &put,
                        nullptr) == 0 ||
          put == 0) {
        return false;
      }
      done += put;
    }
    return true;
  }

  // The sequence as the console reads it, for a console that carries sequences out.
  static std::string encode(const ControlSequence& sequence) {
    std::string out = "\x1b[";
    if (sequence.question) out += '?';
    for (size_t i = 0; i < sequence.numbers.size(); ++i) {
      if (i > 0) out += ';';
      if (sequence.numbers[i] >= 0) out += std::to_string(sequence.numbers[i]);
    }
    out += sequence.final;
    return out;
  }

  // The graph's sequences change the screen until it is given back.
  static void note(const ControlSequence& sequence) {
    const bool setsState = (sequence.question && sequence.final == 'h' &&
                            sequence.number(0, 0) == 1049) ||
                           (sequence.question && sequence.final == 'l' &&
                            sequence.number(0, 0) == 25) ||
                           (!sequence.question && sequence.final == 'm' &&
                            sequence.number(0, 0) != 0);
    if (setsState) InterlockedExchange(&gFound.screenChanged, 1);
  }

  // A console without sequences: each one through the console's own calls.
  void carryOut(const ControlSequence& sequence) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(active(), &info) == 0) return;
    const SHORT top = info.srWindow.Top;
    COORD cursor = info.dwCursorPosition;
    if (sequence.question) {
      const int what = sequence.number(0, 0);
      if (what == 25) showCursor(active(), sequence.final == 'h');
      if (what == 1049) switchScreen(sequence.final == 'h');
      return;
    }
    switch (sequence.final) {
      case 'H':
        cursor.Y = static_cast<SHORT>(top + sequence.number(0, 1) - 1);
        cursor.X = static_cast<SHORT>(sequence.number(1, 1) - 1);
        SetConsoleCursorPosition(active(), cursor);
        break;
      case 'A':
        cursor.Y = static_cast<SHORT>(std::max<int>(top, cursor.Y - sequence.number(0, 1)));
        SetConsoleCursorPosition(active(), cursor);
        break;
      case 'G':
        cursor.X = static_cast<SHORT>(sequence.number(0, 1) - 1);
        SetConsoleCursorPosition(active(), cursor);
        break;
      case 'J':  // the whole buffer, as the console's own clear does
        fill(COORD{0, 0}, static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y),
             info.wAttributes);
        SetConsoleCursorPosition(active(), COORD{0, 0});
        break;
      case 'K':
        fill(cursor, static_cast<DWORD>(info.dwSize.X - cursor.X), info.wAttributes);
        break;
      case 'm': {
        const int code = sequence.number(0, 0);
        const WORD background = gFound.attributes & 0xF0;
        SetConsoleTextAttribute(active(), code == 0 ? gFound.attributes
                                                    : static_cast<WORD>(background |
                                                                        consoleColour(code)));
        break;
      }
      default:
        break;
    }
  }

  void fill(COORD from, DWORD cells, WORD attributes) {
    DWORD done = 0;
    FillConsoleOutputCharacterW(active(), L' ', cells, from, &done);
    FillConsoleOutputAttribute(active(), attributes, cells, from, &done);
  }

  // The alternate screen by hand: a screen buffer of its own, shown while the graph is.
  void switchScreen(bool on) {
    if (on && gFound.alternate == nullptr) {
      HANDLE alternate = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   CONSOLE_TEXTMODE_BUFFER, nullptr);
      if (alternate == INVALID_HANDLE_VALUE) return;
      SetConsoleActiveScreenBuffer(alternate);
      gFound.alternate = alternate;
    } else if (!on && gFound.alternate != nullptr) {
      HANDLE alternate = gFound.alternate;
      SetConsoleActiveScreenBuffer(gFound.output);
      gFound.alternate = nullptr;
      CloseHandle(alternate);
    }
  }

  EscapeSplitter splitter_;
};

class WindowsConsole final : public Console {
 public:
  WindowsConsole()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        inputConsole_(isConsoleHandle(input_)),
        outputConsole_(isConsoleHandle(output_)),
        utf8Bytes_(GetConsoleOutputCP() == CP_UTF8) {
    if (outputConsole_) screen_ = std::make_unique<ConsoleScreen>(output_);
  }

  ~WindowsConsole() override { flush(); }

  void clearScreen() override { append(esc::kClearScreen); }

  // A console is written in wide characters, whatever its code page; redirected output gets
  // the code page 437 bytes of the letters, unless the console is set to UTF-8.
  void write(std::string_view text) override {
    if (outputConsole_ || utf8Bytes_) {
      append(text);
    } else {
      append(toCodePage437(text));
    }
  }

  std::optional<std::string> readWord() override {
    flush();
    if (outputFailed_) return std::nullopt;
    std::string word;
    for (;;) {
      if (pos_ == words_.size() && !fill()) {
        if (word.empty()) return std::nullopt;
        return word;
      }
      const char c = words_[pos_];
      if (isSpace(c) && !word.empty()) return word;
      ++pos_;
      if (!isSpace(c)) word += c;
    }
  }

  bool waitKey() override { return awaitKey(nullptr, INFINITE) == Key::Pressed; }
  Key waitKeyFor(int milliseconds) override {
    return awaitKey(nullptr, static_cast<DWORD>(std::max(0, milliseconds)));
  }
  Key waitKeyOr(const std::function<bool()>& elsewhere, int sliceMilliseconds) override {
    return awaitKey(&elsewhere, static_cast<DWORD>(std::max(1, sliceMilliseconds)));
  }

  bool isTerminal() const override { return outputConsole_; }
  bool unicode() const override { return outputConsole_ || utf8Bytes_; }
  std::optional<Size> size() const override {
    return screen_ ? screen_->size() : std::nullopt;
  }

 private:
  // Key::Pressed at once when the input is no console: a piped run never pauses.
  Key awaitKey(const std::function<bool()>* elsewhere, DWORD milliseconds) {
    flush();
    if (outputFailed_ || keysEnded_) return Key::Ended;
    if (!inputConsole_) return Key::Pressed;
    takeTypedLines();
    for (;;) {
      if (elsewhere != nullptr && (*elsewhere)()) return Key::Pressed;
      const DWORD waited = WaitForSingleObject(input_, milliseconds);
      if (waited == WAIT_TIMEOUT) {
        if (elsewhere == nullptr) return Key::TimedOut;
        continue;
      }
      if (waited != WAIT_OBJECT_0) break;
      INPUT_RECORD record;
      DWORD got = 0;
      if (ReadConsoleInputW(input_, &record, 1, &got) == 0) break;
      if (got == 0 || record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      const ConsoleKeyEvent event{key.bKeyDown != 0, key.wVirtualKeyCode,
                                  static_cast<char16_t>(key.uChar.UnicodeChar),
                                  key.dwControlKeyState};
      switch (decodeKeyEvent(event)) {
        case KeyMeaning::Pressed:
          return Key::Pressed;
        case KeyMeaning::Interrupt:
          // The console passes Ctrl-C as a key only when its own handling is off; it ends
          // the process the way it always does.
          GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
          continue;
        case KeyMeaning::Ignored:
          continue;
      }
    }
    keysEnded_ = true;
    wordsEnded_ = true;
    return Key::Ended;
  }

  // Lines typed ahead and completed with Enter are words for the next prompts, not key
  // presses: they are read as lines before the wait looks at single keys.
  void takeTypedLines() {
    while (!wordsEnded_ && lineWaiting()) {
      if (!fill()) break;
    }
  }

  bool lineWaiting() const {
    DWORD count = 0;
    if (GetNumberOfConsoleInputEvents(input_, &count) == 0 || count == 0) return false;
    std::basic_string<INPUT_RECORD> records(count, INPUT_RECORD{});
    DWORD got = 0;
    if (PeekConsoleInputW(input_, records.data(), count, &got) == 0) return false;
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0 &&
          record.Event.KeyEvent.uChar.UnicodeChar == L'\r') {
        return true;
      }
    }
    return false;
  }

  // More words: a line from the console, or whatever a pipe or a file has.
  bool fill() {
    while (!wordsEnded_) {
      words_.erase(0, pos_);
      pos_ = 0;
      if (inputConsole_) {
        wchar_t buffer[1024];
        DWORD got = 0;
        if (ReadConsoleW(input_, buffer, 1024, &got, nullptr) == 0) {
          wordsEnded_ = true;
          break;
        }
        if (got == 0) {
          // Ctrl-C stops the read; the handler is ending the process meanwhile.
          Sleep(10);
          continue;
        }
        words_ += wide_.feed(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), got));
        if (wide_.ended()) wordsEnded_ = true;
        if (!words_.empty()) return true;
      } else {
        char buffer[4096];
        DWORD got = 0;
        if (ReadFile(input_, buffer, sizeof buffer, &got, nullptr) == 0 || got == 0) {
          wordsEnded_ = true;
          break;
        }
        words_.append(buffer, got);
        return true;
      }
    }
    return pos_ < words_.size();
  }

  void append(std::string_view text) {
    if (outputFailed_) return;
    pending_ += text;
    if (pending_.size() >= kFlushAt) flush();
  }

  void flush() {
    if (pending_.empty() || outputFailed_) return;
    if (outputConsole_) {
      const size_t whole = wholeUtf8Prefix(pending_);
      if (!screen_->write(std::string_view(pending_).substr(0, whole))) outputFailed_ = true;
      pending_.erase(0, whole);
      return;
    }
    size_t done = 0;
    while (done < pending_.size()) {
      DWORD put = 0;
      if (WriteFile(output_, pending_.data() + done, static_cast<DWORD>(pending_.size() - done), &put,
                    nullptr) == 0 ||
          put == 0) {
        outputFailed_ = true;
        break;
      }
      done += put;
    }
    pending_.clear();
  }


  const HANDLE input_;
  const HANDLE output_;
  const bool inputConsole_;
  const bool outputConsole_;
  const bool utf8Bytes_;  // redirected output in UTF-8, for a console set to it
  std::unique_ptr<ConsoleScreen> screen_;  // when the output is a console

  std::string words_;  // words typed but not read yet
  size_t pos_ = 0;
  WideToUtf8 wide_;
  bool wordsEnded_ = false;
  bool keysEnded_ = false;

  std::string pending_;
  bool outputFailed_ = false;
};

}  // namespace

// A console answers GetConsoleMode; a pipe, a file and NUL do not.
bool isConsoleHandle(void* handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::unique_ptr<Console> openTerminalConsole() {
  return std::make_unique<WindowsConsole>();
}
