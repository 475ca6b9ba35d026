// The process console reading a real console: key events written into the console's input
// as if typed come out as UTF-8 words, and a key wait takes one key press, not a release,
// not a modifier alone, not a line typed ahead.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/console/terminal.hpp"
#include "tests/support/timed_key_wait.hpp"
#include "tests/windows/console_handles.hpp"

namespace {

INPUT_RECORD keyEvent(bool down, WORD key, wchar_t character) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

// Each character pressed and released; Enter for '\r'.
std::vector<INPUT_RECORD> typed(std::wstring_view text) {
  std::vector<INPUT_RECORD> records;
  for (const wchar_t c : text) {
    const WORD key = c == L'\r' ? VK_RETURN : c >= L'a' && c <= L'z' ? WORD(c - L'a' + 'A') : 0;
    records.push_back(keyEvent(true, key, c));
    records.push_back(keyEvent(false, key, c));
  }
  return records;
}

// The tests' console as the standard input and output for one test, then back.
class OnTheConsole : public testing::Test {
 protected:
  void SetUp() override {
    AllocConsole();  // where the tests run without one
    input_ = openConsoleBuffer(L"CONIN$");
    output_ = openConsoleBuffer(L"CONOUT$");
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) {
      GTEST_SKIP() << "no console here: run the tests on one (under wine: on a terminal)";
    }
    FlushConsoleInputBuffer(input_);
    savedInput_ = GetStdHandle(STD_INPUT_HANDLE);
    savedOutput_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
  }
  void TearDown() override {
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) return;
    SetStdHandle(STD_INPUT_HANDLE, savedInput_);
    SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
    CloseHandle(input_);
    CloseHandle(output_);
  }

  void type(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_NE(
        WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written),
        0);
    ASSERT_EQ(written, records.size());
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE savedInput_ = nullptr;
  HANDLE savedOutput_ = nullptr;
};

TEST_F(OnTheConsole, WideInputBecomesUtf8Words) {
  const auto console = openTerminalConsole();
  ASSERT_TRUE(console->isTerminal());
  type(typed(L"12,5 gi\u00e0\r\u20ac\r"));
  EXPECT_EQ(console->readWord(), "12,5");
  EXPECT_EQ(console->readWord(), "gi\xc3\xa0");
  EXPECT_EQ(console->readWord(), "\xe2\x82\xac");
}

TEST_F(OnTheConsole, KeyWaitTakesOnePressAndLeavesTheLinesTypedAhead) {
  const auto console = openTerminalConsole();
  std::vector<INPUT_RECORD> records = typed(L"3\r");  // a whole line typed ahead
  records.push_back(keyEvent(false, 'Q', L'q'));      // a release
  records.push_back(keyEvent(true, VK_SHIFT, 0));     // a modifier alone
  records.push_back(keyEvent(true, VK_LEFT, 0));      // the key press
  records.push_back(keyEvent(false, VK_LEFT, 0));
  type(records);
  EXPECT_EQ(waitKeyFor(*console, 2000), KeyWait::Pressed);
  EXPECT_EQ(waitKeyFor(*console, 50), KeyWait::TimedOut) << "one key, one wait";
  EXPECT_EQ(console->readWord(), "3") << "the line typed ahead is a word, not the key";
  type(typed(L"4\r"));
  EXPECT_EQ(console->readWord(), "4");
}

// Last: wine's console keeps what follows Ctrl-Z on its line for the next read.
TEST_F(OnTheConsole, CtrlZEndsTheInput) {
  const auto console = openTerminalConsole();
  type(typed(L"7\x1a\r"));
  EXPECT_EQ(console->readWord(), "7") << "the text before Ctrl-Z";
  EXPECT_EQ(console->readWord(), std::nullopt);
}

}  // namespace
