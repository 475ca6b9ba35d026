// The console's back end on Windows: standard input and output, each either a console (read
// and written in wide characters) or a pipe, a file or NUL (bytes). The console's modes and
// screen are changed only while the program runs, and given back whatever ends it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

#include "common/console/console_screen_win32.hpp"
#include "common/console/terminal.hpp"
#include "common/console/terminal_backend.hpp"
#include "common/console/terminal_core.hpp"
#include "common/console/windows_input.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Input = TerminalBackend::Input;

// A console answers GetConsoleMode; a pipe, a file and NUL do not. The C library's _isatty is
// true for NUL as well: this is what tells them apart.
bool isConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

DWORD waitTime(int milliseconds, Clock::time_point deadline) {
  return milliseconds < 0 ? INFINITE : static_cast<DWORD>(millisecondsUntil(deadline));
}

// What the program has changed on the console, for the handler that runs on a thread of its
// own when the console is interrupted or closed: the screen state's undo, the screen and
// the input's mode as found. The lock keeps the handler's writes apart from the program's.
struct Record {
  std::mutex lock;
  ConsoleScreen* screen = nullptr;
  std::string undo;
  HANDLE input = nullptr;
  DWORD inputMode = 0;
  bool inputChanged = false;
};
Record gRecord;

// Everything back as found; idempotent. Called with the lock held.
void giveBackLocked() {
  if (gRecord.screen != nullptr) {
    if (!gRecord.undo.empty()) gRecord.screen->write(gRecord.undo);
    gRecord.undo.clear();
    gRecord.screen->giveBack();
  }
  if (gRecord.inputChanged) {
    SetConsoleMode(gRecord.input, gRecord.inputMode);
    gRecord.inputChanged = false;
  }
}

// Ctrl-C, Ctrl-Break, the console window closed, the session ending: the console as found,
// then the system's own handling ends the process. The lock is kept, so that the program
// writes nothing more on the way out.
BOOL WINAPI onControl(DWORD) {
  gRecord.lock.lock();
  giveBackLocked();
  return FALSE;
}

class WindowsBackend final : public TerminalBackend {
 public:
  WindowsBackend()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        inputConsole_(isConsoleHandle(input_)),
        outputConsole_(isConsoleHandle(output_)),
        inputPipe_(!inputConsole_ && GetFileType(input_) == FILE_TYPE_PIPE),
        utf8Bytes_(GetConsoleOutputCP() == CP_UTF8) {
    if (outputConsole_) screen_.emplace(output_);
    const std::lock_guard<std::mutex> hold(gRecord.lock);
    gRecord.screen = screen_ ? &*screen_ : nullptr;
    gRecord.input = input_;
    if (inputConsole_ || outputConsole_) SetConsoleCtrlHandler(onControl, TRUE);
  }

  ~WindowsBackend() override {
    if (inputConsole_ || outputConsole_) SetConsoleCtrlHandler(onControl, FALSE);
    const std::lock_guard<std::mutex> hold(gRecord.lock);
    giveBackLocked();
    gRecord.screen = nullptr;
  }

  Read read(char* into, size_t room, int milliseconds) override {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    while (bytes_.empty()) {
      const Input got = !inputConsole_ ? readBytes(milliseconds, deadline)
                        : keyWait_     ? readKey(milliseconds, deadline)
                                       : readLine(milliseconds);
      if (got != Input::Bytes) return {got, 0};
    }
    const size_t count = std::min(room, bytes_.size());
    bytes_.copy(into, count);
    bytes_.erase(0, count);
    return {Input::Bytes, count};
  }

  std::error_code write(std::string_view bytes) override {
    const std::lock_guard<std::mutex> hold(gRecord.lock);
    if (screen_) return screen_->write(bytes);
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD put = 0;
      if (WriteFile(output_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                    nullptr) == 0) {
        return writeError();
      }
      if (put == 0) return std::make_error_code(std::errc::io_error);
      done += put;
    }
    return {};
  }

  bool inputIsTerminal() const override { return inputConsole_; }
  bool outputIsTerminal() const override { return outputConsole_; }
  std::optional<DrawingConsole::Size> size() const override {
    return screen_ ? screen_->size() : std::nullopt;
  }
  // A console is written in wide characters, so whatever its code page it gets UTF-8 here.
  // Redirected output gets the code page 437 bytes of the letters, unless the console is set
  // to UTF-8.
  Charset charset() const override {
    return outputConsole_ || utf8Bytes_ ? Charset::Utf8 : Charset::CodePage437;
  }

  // Keys are read as the console's input events, which nothing echoes, so the console's own
  // modes stay as they are, but for the events of a resized window.
  bool enterKeyWait() override {
    if (!inputConsole_) return false;
    const std::lock_guard<std::mutex> hold(gRecord.lock);
    DWORD mode = 0;
    if (GetConsoleMode(input_, &mode) != 0 && (mode & ENABLE_WINDOW_INPUT) == 0) {
      gRecord.inputMode = mode;
      gRecord.inputChanged = SetConsoleMode(input_, mode | ENABLE_WINDOW_INPUT) != 0;
    }
    keyWait_ = true;
    return true;
  }
  void leaveKeyWait() override {
    const std::lock_guard<std::mutex> hold(gRecord.lock);
    if (gRecord.inputChanged) SetConsoleMode(input_, gRecord.inputMode);
    gRecord.inputChanged = false;
    keyWait_ = false;
    bytes_.clear();  // what is left of the key's bytes belongs to no word
  }

  void recordScreen(std::string_view undo, std::string_view) override {
    const std::lock_guard<std::mutex> hold(gRecord.lock);
    gRecord.undo = undo;
  }

 private:
  // A line from the console; with no time to wait, only one already typed whole.
  Input readLine(int milliseconds) {
    if (wide_.ended()) return Input::Ended;
    if (milliseconds >= 0 && !lineTyped()) return Input::TimedOut;
    wchar_t buffer[1024];
    DWORD got = 0;
    if (ReadConsoleW(input_, buffer, 1024, &got, nullptr) == 0) return Input::Ended;
    if (got == 0) {
      // Ctrl-C stops the read; the handler is ending the process meanwhile.
      Sleep(10);
      return Input::TimedOut;
    }
    bytes_ += wide_.feed(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), got));
    return bytes_.empty() && wide_.ended() ? Input::Ended : Input::Bytes;
  }

  // Whether a line ended with Enter waits among the console's input events.
  bool lineTyped() const {
    DWORD count = 0;
    if (GetNumberOfConsoleInputEvents(input_, &count) == 0 || count == 0) return false;
    std::basic_string<INPUT_RECORD> records(count, INPUT_RECORD{});
    DWORD got = 0;
    if (PeekConsoleInputW(input_, records.data(), count, &got) == 0) return false;
    return std::any_of(records.begin(), records.begin() + got, [](const INPUT_RECORD& record) {
      return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0 &&
             record.Event.KeyEvent.uChar.UnicodeChar == L'\r';
    });
  }

  // One key press from the console's events, as the bytes a terminal would send for it.
  Input readKey(int milliseconds, Clock::time_point deadline) {
    for (;;) {
      const DWORD waited = WaitForSingleObject(input_, waitTime(milliseconds, deadline));
      if (waited == WAIT_TIMEOUT) return Input::TimedOut;
      if (waited != WAIT_OBJECT_0) return Input::Ended;
      INPUT_RECORD record;
      DWORD got = 0;
      if (ReadConsoleInputW(input_, &record, 1, &got) == 0) return Input::Ended;
      if (got == 0) continue;
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        const std::lock_guard<std::mutex> hold(gRecord.lock);
        if (!gRecord.undo.empty()) return Input::Redraw;
        continue;
      }
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      const ConsoleKeyEvent event{key.bKeyDown != 0, key.wVirtualKeyCode,
                                  static_cast<char16_t>(key.uChar.UnicodeChar),
                                  key.dwControlKeyState};
      switch (decodeKeyEvent(event)) {
        case KeyMeaning::Pressed:
          bytes_ = keyBytes(event);
          return Input::Bytes;
        case KeyMeaning::Interrupt:
          // The console hands Ctrl-C over as a key only when its own handling is off;
          // it then ends the process the way it always does.
          GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
          continue;
        case KeyMeaning::Ignored:
          continue;
      }
    }
  }

  // Bytes from a pipe, a file or NUL. A pipe is looked at before it is read, so that a read
  // with a time limit keeps it.
  Input readBytes(int milliseconds, Clock::time_point deadline) {
    while (inputPipe_ && milliseconds >= 0) {
      DWORD available = 0;
      if (PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) == 0) {
        return Input::Ended;
      }
      if (available > 0) break;
      if (millisecondsUntil(deadline) == 0) return Input::TimedOut;
      Sleep(5);
    }
    char buffer[4096];
    DWORD got = 0;
    if (ReadFile(input_, buffer, sizeof buffer, &got, nullptr) == 0 || got == 0) {
      return Input::Ended;
    }
    bytes_.append(buffer, got);
    return Input::Bytes;
  }

  const HANDLE input_;
  const HANDLE output_;
  const bool inputConsole_;
  const bool outputConsole_;
  const bool inputPipe_;
  const bool utf8Bytes_;                 // redirected output in UTF-8, for a console set to it
  std::optional<ConsoleScreen> screen_;  // when the output is a console

  bool keyWait_ = false;
  std::string bytes_;  // read and not handed over yet
  WideToUtf8 wide_;
};

}  // namespace

const std::string_view kEndOfInputKeys = "Ctrl-Z e Invio";
const std::string_view kAccentsNote =
    "Le lettere accentate appaiono giuste nella console qualunque sia la sua\n"
    "code page; l'output rediretto in un file o in una pipe le scrive nella\n"
    "code page 437, o in UTF-8 se la code page della console è 65001.\n";

std::unique_ptr<DrawingConsole> openTerminalConsole() {
  return consoleOver(std::make_unique<WindowsBackend>());
}
