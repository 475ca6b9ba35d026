// The screen of a real Windows console: the programs' UTF-8 written in wide characters, and
// their control sequences carried out through the console's own calls where it has none.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/console/drawing_console.hpp"
#include "common/console/escape_split.hpp"

// The reason the last write failed, as the C library names it, so that the message about it
// reads as on the other platforms.
std::error_code writeError();

// Control sequences go to the console as they are where it carries them out (virtual-terminal
// processing); elsewhere each is carried out here through the console's own calls: cursor
// moves, erasing, colours, a screen buffer of its own for the alternate screen.
class ConsoleScreen {
 public:
  explicit ConsoleScreen(HANDLE output);
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  // Back to the screen and the mode as found. Idempotent.
  void giveBack();

  // The reason when the console no longer takes output. A UTF-8 character or a sequence cut
  // at the end waits for the rest.
  std::error_code write(std::string_view utf8);

  std::optional<DrawingConsole::Size> size() const;

 private:
  HANDLE active() const { return alternate_ != nullptr ? alternate_ : output_; }
  std::error_code put(std::wstring_view wide);
  void carryOut(const ControlSequence& sequence);
  void fill(COORD from, DWORD cells, WORD attributes);
  void switchScreen(bool on);

  const HANDLE output_;
  DWORD foundMode_ = 0;
  WORD foundAttributes_ = 0;
  bool sequences_ = false;
  HANDLE alternate_ = nullptr;  // the alternate screen made by hand, while it is shown
  std::string held_;
  EscapeSplitter splitter_;
};
