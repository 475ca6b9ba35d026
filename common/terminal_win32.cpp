// The process console on Windows: words from standard input, text to standard output, each
// either a console (read and written in wide characters) or a pipe, a file or NUL (bytes).
// The console's modes are changed only while the program runs and always given back.
#include <windows.h>

#include <algorithm>
#include <string>

#include "charset.hpp"
#include "escapes.hpp"
#include "terminal.hpp"
#include "terminal_win32.hpp"
#include "windows_input.hpp"

namespace {

constexpr size_t kFlushAt = 64 * 1024;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What the program changed on the console, and how to give it back: the modes of input and
// output as found. Plain data, for the handler that runs when the console is closed or
// interrupted, on a thread of its own.
struct Found {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  volatile LONG outputChanged = 0;
  volatile LONG graphShown = 0;  // the terminal graph has the screen: leave it on the way out
};
Found gFound;

void writeWide(HANDLE output, const wchar_t* text) {
  DWORD written = 0;
  WriteConsoleW(output, text, static_cast<DWORD>(wcslen(text)), &written, nullptr);
}

void giveBack() {
  if (InterlockedExchange(&gFound.graphShown, 0) != 0) {
    writeWide(gFound.output, L"\x1b[0m\x1b[?25h\x1b[?1049l");
  }
  if (InterlockedExchange(&gFound.outputChanged, 0) != 0) {
    SetConsoleMode(gFound.output, gFound.outputMode);
  }
}

// Ctrl-C, Ctrl-Break, the console window closed, the session ending: the console as found,
// then the system's own handling ends the process.
BOOL WINAPI onControl(DWORD) {
  giveBack();
  return FALSE;
}

class WindowsConsole final : public Console {
 public:
  WindowsConsole()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        inputConsole_(isConsoleHandle(input_)),
        outputConsole_(isConsoleHandle(output_)),
        utf8Bytes_(GetConsoleOutputCP() == CP_UTF8) {
    if (outputConsole_) {
      gFound.output = output_;
      GetConsoleMode(output_, &gFound.outputMode);
      SetConsoleCtrlHandler(onControl, TRUE);
      const DWORD wanted =
          gFound.outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
      if (wanted == gFound.outputMode) {
        sequences_ = true;
      } else if (SetConsoleMode(output_, wanted) != 0) {
        sequences_ = true;
        gFound.outputChanged = 1;
      }
    }
  }

  ~WindowsConsole() override {
    flush();
    giveBack();
    if (outputConsole_) SetConsoleCtrlHandler(onControl, FALSE);
  }

  void clearScreen() override {
    if (sequences_ || !outputConsole_) {
      append(esc::kClearScreen);
      return;
    }
    flush();
    clearWithoutSequences();
  }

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

  bool isTerminal() const override { return outputConsole_ && sequences_; }
  bool unicode() const override { return outputConsole_ || utf8Bytes_; }
  std::optional<Size> size() const override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!outputConsole_ || GetConsoleScreenBufferInfo(output_, &info) == 0) return std::nullopt;
    return Size{info.srWindow.Right - info.srWindow.Left + 1,
                info.srWindow.Bottom - info.srWindow.Top + 1};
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
      writeToConsole(std::string_view(pending_).substr(0, whole));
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


  void writeToConsole(std::string_view utf8) {
    if (utf8.empty()) return;
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    size_t done = 0;
    while (done < wide.size()) {
      DWORD put = 0;
      if (WriteConsoleW(output_, wide.data() + done, static_cast<DWORD>(wide.size() - done), &put,
                        nullptr) == 0 ||
          put == 0) {
        outputFailed_ = true;
        return;
      }
      done += put;
    }
  }

  // A console without sequences is cleared through its own calls.
  void clearWithoutSequences() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(output_, &info) == 0) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done = 0;
    const COORD home{0, 0};
    FillConsoleOutputCharacterW(output_, L' ', cells, home, &done);
    FillConsoleOutputAttribute(output_, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(output_, home);
  }

  const HANDLE input_;
  const HANDLE output_;
  const bool inputConsole_;
  const bool outputConsole_;
  const bool utf8Bytes_;  // redirected output in UTF-8, for a console set to it
  bool sequences_ = false;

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
