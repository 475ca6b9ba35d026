// The Windows console's screen: output in wide characters, and the control-sequence
// interpreter for a console that does not carry the sequences out itself.
#include "common/console/console_screen_win32.hpp"

#include <algorithm>

#include "common/console/escapes.hpp"
#include "common/text/utf8.hpp"

namespace {

namespace parts = esc::parts;

std::wstring widen(std::string_view text) {
  // The first call only measures, the second fills. Bytes and wide characters differ in number:
  // "è" is two bytes but one wide character. Empty text gives length 0 and an empty string.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The current settings are read first because the call that sets visibility also sets the cursor's
// size, which must stay as it was.
void showCursor(HANDLE output, bool shown) {
  CONSOLE_CURSOR_INFO cursor;
  if (GetConsoleCursorInfo(output, &cursor) == 0) return;
  cursor.bVisible = shown ? TRUE : FALSE;
  SetConsoleCursorInfo(output, &cursor);
}

// The console's attribute for a text colour's number: the sequences have red, green and blue
// as bits 0, 1 and 2, the console's attributes the other way round.
WORD consoleColour(int code) {
  const bool bright = code >= parts::kBrightTextColourBase;
  const int ansi = code - (bright ? parts::kBrightTextColourBase : parts::kTextColourBase);
  // Red and blue swap places while green stays: an offset of 3 (red and green) becomes 4 | 2 = 6,
  // and its bright form 8 | 6 = 14.
  return static_cast<WORD>((bright ? 8 : 0) | (ansi & 1 ? 4 : 0) | (ansi & 2 ? 2 : 0) |
                           (ansi & 4 ? 1 : 0));
}

}  // namespace

// Call it straight after the failed write, since another system call may replace the last error.
// Codes not listed become a general input/output error.
std::error_code writeError() {
  switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:             // the reader has closed the pipe
    case ERROR_PIPE_NOT_CONNECTED:  // and is gone
      return std::make_error_code(std::errc::broken_pipe);
    case ERROR_INVALID_HANDLE:  // no standard output at all, or a console gone
      return std::make_error_code(std::errc::bad_file_descriptor);
    default:
      return std::make_error_code(std::errc::io_error);
  }
}

ConsoleScreen::ConsoleScreen(HANDLE output) : output_(output) {
  GetConsoleMode(output_, &foundMode_);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output_, &info) != 0) foundAttributes_ = info.wAttributes;
  const DWORD wanted = foundMode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  // When the console refuses the wanted mode, sequences_ stays false and write takes the path that
  // interprets each sequence here.
  sequences_ = wanted == foundMode_ || SetConsoleMode(output_, wanted) != 0;
}

void ConsoleScreen::giveBack() {
  // The alternate buffer goes first, so that the screen found at the start is showing again; a
  // second call finds none and merely sets the same mode.
  if (alternate_ != nullptr) switchScreen(false);
  SetConsoleMode(output_, foundMode_);
}

// Text can wait in two places: held_ keeps the bytes of an unfinished UTF-8 character, and the
// splitter keeps an unfinished sequence. If "è" arrives as 0xC3 and then 0xA8, the first call
// holds its byte back and the second writes the letter.
std::error_code ConsoleScreen::write(std::string_view utf8) {
  held_ += utf8;
  const size_t whole = wholeUtf8Prefix(held_);
  const std::string ready = held_.substr(0, whole);
  held_.erase(0, whole);
  if (sequences_) return put(widen(ready));
  for (const OutputPiece& piece : splitter_.feed(ready)) {
    // A final byte of 0 marks a piece of plain text. Pieces are handled in order, because a cursor
    // move or colour must take effect before the text after it.
    if (piece.sequence.final != 0) {
      carryOut(piece.sequence);
    } else if (const std::error_code failed = put(widen(piece.text))) {
      return failed;
    }
  }
  return {};
}

std::optional<DrawingConsole::Size> ConsoleScreen::size() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(active(), &info) == 0) return std::nullopt;
  // The visible window is measured, not the whole buffer, which may be longer. Its edges are
  // inclusive, hence the + 1: columns 0 to 119 make 120.
  return DrawingConsole::Size{info.srWindow.Right - info.srWindow.Left + 1,
                              info.srWindow.Bottom - info.srWindow.Top + 1};
}

std::error_code ConsoleScreen::put(std::wstring_view wide) {
  size_t done = 0;
  while (done < wide.size()) {
    DWORD put = 0;
    if (WriteConsoleW(active(), wide.data() + done, static_cast<DWORD>(wide.size() - done), &put,
                      nullptr) == 0) {
      return writeError();
    }
    // A call that succeeds but writes nothing would otherwise repeat this loop forever.
    if (put == 0) return std::make_error_code(std::errc::io_error);
    done += put;
  }
  return {};
}

void ConsoleScreen::carryOut(const ControlSequence& sequence) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  // The state is asked for anew at each sequence, since text written in between moves the cursor
  // and may scroll the window.
  if (GetConsoleScreenBufferInfo(active(), &info) == 0) return;
  const SHORT top = info.srWindow.Top;
  COORD cursor = info.dwCursorPosition;
  if (sequence.question) {
    const int mode = sequence.number(0, 0);
    const bool on = sequence.final == parts::kModeOn;
    if (mode == parts::kCursorShownMode) showCursor(active(), on);
    if (mode == parts::kAlternateScreenMode) switchScreen(on);
    return;
  }
  switch (sequence.final) {
    case parts::kCursorTo:
      // Sequences count rows from 1 at the top of the window, the console from 0 at the top of the
      // buffer: with the window's top at 100, row 5 becomes 100 + 5 - 1 = 104.
      cursor.Y = static_cast<SHORT>(top + sequence.number(0, 1) - 1);
      cursor.X = static_cast<SHORT>(sequence.number(1, 1) - 1);
      SetConsoleCursorPosition(active(), cursor);
      break;
    case parts::kCursorUp:
      // The move stops at the window's top row, so it cannot reach into the scrolled-back lines
      // above.
      cursor.Y = static_cast<SHORT>(std::max<int>(top, cursor.Y - sequence.number(0, 1)));
      SetConsoleCursorPosition(active(), cursor);
      break;
    case parts::kCursorToColumn:
      cursor.X = static_cast<SHORT>(sequence.number(0, 1) - 1);
      SetConsoleCursorPosition(active(), cursor);
      break;
    case parts::kEraseScreen:  // the whole buffer, as the console's own clear does
      fill(COORD{0, 0}, static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y),
           info.wAttributes);
      SetConsoleCursorPosition(active(), COORD{0, 0});
      break;
    case parts::kEraseToLineEnd:
      fill(cursor, static_cast<DWORD>(info.dwSize.X - cursor.X), info.wAttributes);
      break;
    case parts::kColours: {
      const int code = sequence.number(0, 0);
      // The upper four bits are the background as found at the start, so a text colour replaces
      // only the foreground: with 0x17 found, red gives 0x10 | 4 = 0x14.
      const WORD background = foundAttributes_ & 0xF0;
      SetConsoleTextAttribute(active(), code == parts::kResetColoursCode
                                            ? foundAttributes_
                                            : static_cast<WORD>(background | consoleColour(code)));
      break;
    }
    default:
      break;
  }
}

// Characters and attributes are stored separately, so both are filled; blanks alone would keep the
// old background colours. The cursor does not move.
void ConsoleScreen::fill(COORD from, DWORD cells, WORD attributes) {
  DWORD done = 0;
  FillConsoleOutputCharacterW(active(), L' ', cells, from, &done);
  FillConsoleOutputAttribute(active(), attributes, cells, from, &done);
}

void ConsoleScreen::switchScreen(bool on) {
  if (on && alternate_ == nullptr) {
    HANDLE alternate =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    // Without a new buffer alternate_ stays null, so active() still gives the main screen and
    // drawing goes on there.
    if (alternate == INVALID_HANDLE_VALUE) return;
    SetConsoleActiveScreenBuffer(alternate);
    alternate_ = alternate;
  } else if (!on && alternate_ != nullptr) {
    // The main buffer is shown again before the alternate's handle is closed, and clearing the
    // pointer sends later output back to it.
    SetConsoleActiveScreenBuffer(output_);
    CloseHandle(alternate_);
    alternate_ = nullptr;
  }
}
