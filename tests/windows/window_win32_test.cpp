// The graph in a Windows window: what the window shows, read back from its pixels, is the
// in-memory canvas blown up by whole pixels; which messages end the wait and which do not.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/graphics/pictures.hpp"
#include "tests/graphics/window_pixels.hpp"
#include "tests/support/case_names.hpp"
#include "urna/graphics/memory_screen.hpp"
#include "urna/graphics/window_screen.hpp"
#include "urna/urna.hpp"

namespace {

// A console whose own keys never come: every slice of the key wait times out, and a test
// hook runs at each one, so that only the window can end the wait.
class SilentConsole final : public DrawingConsole {
 public:
  void clearScreen() override { out += "<CLS>"; }
  void write(std::string_view text) override { out += text; }
  std::optional<std::string> readWord() override { return std::nullopt; }
  bool waitKey() override {
    if (onSlice) onSlice(0);
    return true;
  }
  bool waitKeyOr(const std::function<bool()>& elsewhere, int) override {
    for (;;) {
      if (elsewhere()) return true;
      ++slices;
      if (onSlice) onSlice(slices);
      if (slices > 200) return false;
    }
  }

  std::string out;
  int slices = 0;
  std::function<void(int)> onSlice;
};

// The graph's window of this process (the tests may run side by side).
HWND graphWindow() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (process != GetCurrentProcessId() || std::wstring(name) != L"urna") return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string toUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

// What the window shows, copied from its client area; nullopt when it cannot be read.
std::optional<WindowPixels> windowPixels(HWND window) {
  if (window == nullptr) return std::nullopt;
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  WindowPixels shown{toUtf8(title), width, height, {}};

  HDC source = GetDC(window);
  HDC copy = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool read = false;
  if (target != nullptr && bits != nullptr) {
    HGDIOBJ before = SelectObject(copy, target);
    read = BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    const auto* pixel = static_cast<const uint32_t*>(bits);
    shown.rgb.assign(pixel, pixel + static_cast<size_t>(width) * height);
    for (uint32_t& value : shown.rgb) value &= 0xFFFFFF;
    SelectObject(copy, before);
  }
  if (target != nullptr) DeleteObject(target);
  DeleteDC(copy);
  ReleaseDC(window, source);
  if (!read) return std::nullopt;
  return shown;
}

// Opens the window once to learn whether this session can have one at all.
bool windowsCanOpen() {
  static const bool can = [] {
    SilentConsole console;
    return openWindowScreen(console) != nullptr;
  }();
  return can;
}

Canvas drawnInMemory(const Urna& table) {
  SilentConsole console;
  std::optional<Canvas> drawn;
  const MemoryScreen* opened = nullptr;
  Urna urna = table;
  console.onSlice = [&](int) { drawn = opened->canvas(); };
  grafico(console, urna, [&](DrawingConsole& c) {
    auto screen = std::make_unique<MemoryScreen>(c);
    opened = screen.get();
    return std::unique_ptr<Screen>(std::move(screen));
  });
  return drawn.value();
}

TEST(WindowScreen, ShowsTheCanvasByWholePixelsTitledUrna) {
  if (!windowsCanOpen()) GTEST_SKIP() << "no window can be made in this session";
  for (const Urna& table :
       {pictures::fourValuesThreeDraws(), pictures::tableOf({{-1.5f, 3}, {0.25f, 1}, {2, 11}})}) {
    const Canvas expected = drawnInMemory(table);
    SilentConsole console;
    std::optional<WindowPixels> shown;
    console.onSlice = [&](int) {
      shown = windowPixels(graphWindow());
      PostMessageW(graphWindow(), WM_KEYDOWN, 'A', 0);
    };
    Urna urna = table;
    grafico(console, urna, openWindowScreen);
    expectWindowShows(shown, expected);
    EXPECT_EQ(graphWindow(), nullptr) << "the window is still open after the graph";
    EXPECT_TRUE(console.out.empty()) << "the window wrote to the console";
  }
}

// Messages posted to the window at the first slice of the wait, then a letter at the third:
// the wait ends at the slice after the message that answers it.
struct MessageCase {
  const char* name;
  std::vector<std::array<UINT_PTR, 2>> first;  // message, key
  int endsAfterSlice;
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class WindowMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(WindowMessages, EndTheWaitOrNot) {
  if (!windowsCanOpen()) GTEST_SKIP() << "no window can be made in this session";
  SilentConsole console;
  console.onSlice = [&](int slice) {
    HWND window = graphWindow();
    ASSERT_NE(window, nullptr);
    if (slice == 1) {
      for (const auto& [message, key] : GetParam().first) {
        PostMessageW(window, static_cast<UINT>(message), key, 0);
      }
    } else if (slice == 3) {
      PostMessageW(window, WM_KEYDOWN, 'X', 0);
    }
  };
  Urna urna = pictures::fourValuesThreeDraws();
  grafico(console, urna, openWindowScreen);
  EXPECT_EQ(console.slices, GetParam().endsAfterSlice);
  EXPECT_EQ(graphWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Posted, WindowMessages,
    testing::Values(MessageCase{"Letter", {{WM_KEYDOWN, 'A'}}, 1},
                    MessageCase{"Arrow", {{WM_KEYDOWN, VK_LEFT}}, 1},
                    MessageCase{"AltWithKey", {{WM_SYSKEYDOWN, VK_F4}}, 1},
                    MessageCase{"Close", {{WM_CLOSE, 0}}, 1},
                    MessageCase{"ModifiersAlone",
                                {{WM_KEYDOWN, VK_SHIFT},
                                 {WM_KEYDOWN, VK_CONTROL},
                                 {WM_SYSKEYDOWN, VK_MENU},
                                 {WM_KEYDOWN, VK_LWIN},
                                 {WM_KEYDOWN, VK_CAPITAL}},
                                3},
                    MessageCase{"Releases", {{WM_KEYUP, 'A'}, {WM_SYSKEYUP, VK_MENU}}, 3}),
    CaseName());

}  // namespace
