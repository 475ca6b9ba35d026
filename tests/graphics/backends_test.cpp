// One drawing, every graphics screen: the window (read back from the X server it is shown on)
// and the terminal show exactly what the in-memory canvas holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "common/text/entry.hpp"
#include "tests/graphics/pictures.hpp"
#include "tests/graphics/screen_reader.hpp"
#include "tests/graphics/window_readback.hpp"
#include "tests/support/case_names.hpp"
#include "urna/graphics/memory_screen.hpp"
#include "urna/graphics/open_screen.hpp"
#include "urna/graphics/terminal_screen.hpp"
#include "urna/graphics/window_screen.hpp"
#include "urna/urna.hpp"

namespace {

// Sets environment variables for one test and puts them back afterwards.
class Environment {
 public:
  // A null value unsets the variable. A name that was not set is saved as nullopt, which keeps it
  // apart from one set to an empty string.
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      // The pointer from getenv may stop being valid once setenv or unsetenv runs, so the old text
      // is copied before the change.
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The object is built straight in the caller's variable. A separate temporary would put the
// variables back in its destructor, before the test had run.
Environment offscreen() {
  return Environment{
      {"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};
}
// SDL_VIDEODRIVER is cleared as well, so that a driver set in the calling shell has no say in what
// opens.
Environment noDisplay() {
  return Environment{
      {"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};
}

// Runs grafico itself on a MemoryScreen, so the reference comes from the same drawing code as the
// screen under test. The canvas is copied at the key wait, while grafico still has the screen
// open; had no key been awaited, value() would throw.
Canvas reference(const Urna& table) {
  pictures::TerminalConsole console(false);
  std::optional<Canvas> drawn;
  console.onKey = [] {};
  Urna urna = table;
  const Screen* opened = nullptr;
  console.onKey = [&] { drawn = static_cast<const MemoryScreen*>(opened)->canvas(); };
  grafico(console, urna, [&](DrawingConsole& c) {
    auto screen = std::make_unique<MemoryScreen>(c);
    opened = screen.get();
    return std::unique_ptr<Screen>(std::move(screen));
  });
  return drawn.value();
}

// What a screen shows at the moment the key is awaited, compared with the reference there.
struct Backend {
  const char* name;
  bool unicode;
  ScreenOpener open;
  // Called from inside the key wait. Each check looks where its screen leaves its picture: the
  // screen object, the console's output or the display, which is null for every backend but
  // Window.
  void (*expectShown)(const Screen& screen, const pictures::TerminalConsole& console,
                      const Canvas& reference, const WindowDisplay* display);
};

void memoryShows(const Screen& screen, const pictures::TerminalConsole&, const Canvas& expected,
                 const WindowDisplay*) {
  const auto* memory = dynamic_cast<const MemoryScreen*>(&screen);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->canvas(), expected);
}

// Replays the console's output into cells, derives from the expected canvas which cells must be
// lit, and compares the two sets.
void terminalShows(const Screen&, const pictures::TerminalConsole& console, const Canvas& expected,
                   const WindowDisplay*) {
  ScreenReader reader;
  reader.feed(console.out);
  ASSERT_TRUE(reader.alternate);
  const TerminalFit fit = fitTerminal(console.size().value(), console.unicode());
  // Every lit pixel has its cell lit, and every lit cell has a lit pixel or a letter.
  const pictures::InTerminal shown = pictures::inTerminal(expected, fit);
  // Keyed by row and column. The value 0 asks only that the cell is lit, whatever its pattern; any
  // other value is the letter that must stand there.
  std::map<std::pair<int, int>, char32_t> wanted;
  for (const auto& [x, y, colour] : shown.dots) {
    // Dots that share a cell merge into one entry: were dotsDown 4, dot rows 8 to 11 would all
    // fall in row fit.top + 2.
    wanted[{fit.top + fit.dotY(y) / fit.dotsDown, fit.left + fit.dotX(x) / fit.dotsAcross}] = 0;
  }
  // Runs after the dots, so that in a cell claimed by both the letter replaces the 0 and is then
  // compared exactly.
  for (const auto& [where, letter] : shown.letters) wanted[where] = static_cast<char32_t>(letter);
  int lit = 0;
  for (const auto& [where, cell] : reader.cells) {
    if (cell.code == U' ') continue;
    ++lit;
    SCOPED_TRACE(testing::Message() << "row " << where.first << " column " << where.second);
    const auto it = wanted.find(where);
    ASSERT_NE(it, wanted.end()) << "a lit cell with nothing to show";
    if (it->second != 0) {
      EXPECT_EQ(cell.code, it->second);
    }
  }
  // Every lit cell was found among the wanted ones, so equal counts mean that no wanted cell
  // stayed dark.
  EXPECT_EQ(lit, static_cast<int>(wanted.size()));
}

void windowShows(const Screen&, const pictures::TerminalConsole&, const Canvas& expected,
                 const WindowDisplay* display) {
  ASSERT_NE(display, nullptr);
  expectWindowShows(display->shownWith(expected), expected);
}

// googletest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const Backend& b, std::ostream* os) {
  *os << b.name;
}

class EveryScreen : public testing::TestWithParam<Backend> {};

TEST_P(EveryScreen, ShowsTheCanvasAndClosesAfterOneKey) {
  const Backend& backend = GetParam();
  // Declared before display and so destroyed after it: the old variables come back only once the
  // display is gone.
  const Environment environment = noDisplay();
  std::optional<WindowDisplay> display;
  if (std::string(backend.name) == "Window") {
    display.emplace();
    if (!display->unusable().empty()) GTEST_SKIP() << display->unusable();
  }
  // One table for each layout: without a negative mean the vertical axis is at column 20, while
  // the mean -1.5 puts it at column 319.
  for (const Urna& table :
       {pictures::fourValuesThreeDraws(), pictures::tableOf({{-1.5f, 3}, {0.25f, 1}, {2, 11}})}) {
    const Canvas expected = reference(table);
    pictures::TerminalConsole console(true, backend.unicode, {120, 40});
    const Screen* opened = nullptr;
    bool shown = false;
    console.onKey = [&] {
      // grafico waits for a key even when no screen opens, so opened can be null here. The
      // assertion leaves only this lambda, and shown then stays false.
      ASSERT_NE(opened, nullptr);
      backend.expectShown(*opened, console, expected, display ? &*display : nullptr);
      shown = true;
    };
    Urna urna = table;
    grafico(console, urna, [&](DrawingConsole& c) {
      auto screen = backend.open(c);
      opened = screen.get();
      return screen;
    });
    ASSERT_NE(opened, nullptr) << "the screen did not open";
    EXPECT_TRUE(shown);
    EXPECT_EQ(console.keyWaits, 1);
    // A fresh reader takes the whole output from the start, so it ends in the state the terminal
    // is left in after closing.
    ScreenReader reader;
    reader.feed(console.out);
    EXPECT_FALSE(reader.alternate) << "still on the alternate screen";
  }
}

// The two terminal cases share one opener and differ only in the console's unicode flag, which
// selects the kind of cell.
INSTANTIATE_TEST_SUITE_P(
    Screens, EveryScreen,
    testing::Values(Backend{"Memory", true,
                            [](DrawingConsole& c) {
                              return std::unique_ptr<Screen>(new MemoryScreen(c));
                            },
                            memoryShows},
                    Backend{"TerminalBraille", true, openTerminalScreen, terminalShows},
                    Backend{"TerminalAscii", false, openTerminalScreen, terminalShows},
                    Backend{"Window", true, openWindowScreen, windowShows}),
    CaseName());

// initgraph is called because the type of the opened screen does not show which one it is; the
// switch to the alternate screen in the output does. A console that is no terminal gets a null
// screen and no output at all.
TEST(OpenScreen, WithoutADisplayTheTerminalElseNone) {
  const Environment environment = noDisplay();
  pictures::TerminalConsole terminal(true);
  pictures::TerminalConsole pipe(false);
  EXPECT_EQ(openWindowScreen(pipe), nullptr);
  const auto screen = openScreen(terminal);
  ASSERT_NE(screen, nullptr);
  int16_t dg = 0;
  int16_t mg = 0;
  screen->initgraph(dg, mg);
  ScreenReader reader;
  reader.feed(terminal.out);
  EXPECT_TRUE(reader.alternate) << "not the terminal's screen";
  EXPECT_EQ(openScreen(pipe), nullptr);
  EXPECT_TRUE(pipe.out.empty());
}

TEST(OpenScreen, WindowWhenADisplayIsThere) {
  const WindowDisplay display;
  if (!display.unusable().empty()) GTEST_SKIP() << display.unusable();
  pictures::TerminalConsole pipe(false);
  const auto screen = openScreen(pipe);
  ASSERT_NE(screen, nullptr) << "no window on the X server";
  int16_t dg = 0;
  int16_t mg = 0;
  screen->initgraph(dg, mg);
  EXPECT_TRUE(display.windowThere(true));
  screen->closegraph();
  // Asked while the screen object is still alive, so it is closegraph and not the destructor that
  // must take the window away.
  EXPECT_TRUE(display.windowThere(false)) << "the window stayed after closegraph";
  EXPECT_TRUE(pipe.out.empty());
}

TEST(WindowScreen, TerminalKeyAfterSomeSlicesThenEndOfInput) {
  if (!windowBackendBuilt()) GTEST_SKIP() << "built without SDL2: no window screen";
  const Environment environment = offscreen();
  pictures::TerminalConsole console(false);
  // Three waits run out before the key arrives. They count in timedOut and leave keyWaits at 1.
  console.timeouts = 3;
  Urna urna = pictures::fourValuesThreeDraws();
  grafico(console, urna, openWindowScreen);
  EXPECT_EQ(console.timedOut, 3);
  EXPECT_EQ(console.keyWaits, 1);
  // The input ends while the window waits: the window closes and the run ends.
  console.keysLeft = 0;
  const Screen* opened = nullptr;
  EXPECT_THROW(grafico(console, urna,
                       [&](DrawingConsole& c) {
                         auto screen = openWindowScreen(c);
                         opened = screen.get();
                         return screen;
                       }),
               InputEnded);
  // InputEnded is also what grafico throws when no screen opens, so this tells the two apart. The
  // pointer is only compared with null, as the screen may be gone by now.
  EXPECT_NE(opened, nullptr);
  EXPECT_TRUE(console.out.empty());
}

// The maps of the test's own children that run its code (the window's helper is a fork),
// so not the X server's.
std::string helpersMappings() {
  namespace fs = std::filesystem;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::string maps;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are not processes, and processes that have just ended, have no
    // readable stat file and are skipped here.
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces, the last ')' ends it.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    long parent = 0;
    // From "41 (a b) S 7 ..." this reads state S and parent 7. Only direct children of the test
    // pass.
    if (!(rest >> state >> parent) || parent != getpid()) continue;
    // With an error code, a link that cannot be read gives an empty path, which differs from self,
    // where the other overload would throw.
    std::error_code error;
    if (fs::read_symlink(entry.path() / "exe", error) != self) continue;
    std::ifstream mapped(entry.path() / "maps");
    maps.append(std::istreambuf_iterator<char>(mapped), std::istreambuf_iterator<char>());
  }
  return maps;
}

// The canvas goes to the window's own pixels, scaled by the helper: no graphics driver (a
// GL stack is some thirty libraries) is loaded for it.
TEST(WindowScreen, ItsHelperLoadsNoGraphicsDriver) {
  const WindowDisplay display;
  if (!display.unusable().empty()) GTEST_SKIP() << display.unusable();
  const Urna table = pictures::fourValuesThreeDraws();
  const Canvas expected = reference(table);
  pictures::TerminalConsole console(false);
  std::string maps;
  // The maps are read during the key wait, while the helper is running, and after the picture was
  // checked, so whatever drawing needs is already loaded.
  console.onKey = [&] {
    expectWindowShows(display.shownWith(expected), expected);
    maps = helpersMappings();
  };
  Urna urna = table;
  grafico(console, urna, openWindowScreen);
  // An empty text would pass every search for a driver below, so this check and the one for
  // libSDL2 prove first that the right process was read.
  ASSERT_FALSE(maps.empty()) << "no helper process";
  EXPECT_NE(maps.find("libSDL2"), std::string::npos) << "the helper found has no window";
  for (const char* driver : {"libGL", "libEGL", "libvulkan", "_dri.so", "libgallium"}) {
    EXPECT_EQ(maps.find(driver), std::string::npos) << driver << " loaded by the helper";
  }
}

// The scale is the smaller of width / 640 and height / 480 in whole numbers, but at least 1: 1920
// x 1040 gives 3 and 2, so 2, and 639 x 480 gives 0 and 1, raised to 1.
TEST(WindowScreen, LargestWholeScaleThatFits) {
  struct Case {
    int width, height, scale;
  };
  for (const Case& c : {Case{640, 480, 1}, Case{639, 480, 1}, Case{100, 50, 1}, Case{1920, 1040, 2},
                        Case{1280, 959, 1}, Case{3840, 2160, 4}, Case{5120, 1440, 3}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(windowScale(c.width, c.height), c.scale);
  }
}

}  // namespace
