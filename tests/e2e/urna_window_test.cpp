// The sampling program's graph where no window can be seen, on a pseudo-terminal: a display
// with no server behind it, a missing window library, a display that goes away while the
// window is open. Each time the terminal graph or the menu takes over and the terminal shows
// the program's own output only. A start loads no window or sound library.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/urna_farewell.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/x_server.hpp"

namespace {

using std::chrono::milliseconds;

const std::string kAlternateScreenOn = "\x1b[?1049h";
const std::string kAlternateScreenOff = "\x1b[?1049l";

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The program's environment: a fixed locale, the given display settings, and no other way to
// a window system.
std::vector<std::string> environment(std::vector<std::string> settings) {
  std::vector<std::string> env = childEnvironment({"LC_ALL=C.UTF-8"});
  for (std::string& setting : settings) env.push_back(std::move(setting));
  return env;
}

// With the library that makes the window library fail to load preloaded. A sanitizer
// runtime wants to be first; here it need not be.
std::vector<std::string> withoutWindowLibrary(std::vector<std::string> env) {
  env.push_back(std::string("LD_PRELOAD=") + NO_WINDOW_LIBRARY);
  bool found = false;
  for (std::string& setting : env) {
    if (setting.rfind("ASAN_OPTIONS=", 0) == 0) {
      setting += ":verify_asan_link_order=0";
      found = true;
    }
  }
  if (!found) env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  return env;
}

// One run of the program on a terminal, driven to its graph and away again.
struct GraphRun {
  PtySession& start(const std::vector<std::string>& env) {
    PtyOptions options;
    options.env = env;
    pty.emplace(URNA_BINARY, options);
    return *pty;
  }

  // Answers the key waits that follow, one key each: the keys are typed together while the
  // first wait is on, so the terminal echoes none of them, whatever the program's pace, and
  // each wait takes one. Every run then receives the same bytes.
  void answerKeyWaits(int count) {
    ASSERT_TRUE(pty->waitForMode(keyWaitMode)) << "no key wait";
    pty->type(std::string(static_cast<size_t>(count), ' '));
    ASSERT_TRUE(keyRead()) << "the keys were not all read";
  }

  // Whether nothing typed is left for the program to read.
  bool keyRead() {
    const int input = open(("/proc/" + std::to_string(pty->pid()) + "/fd/0").c_str(),
                           O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (input < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + PtySession::kPatience;
    int waiting = 1;
    while (ioctl(input, FIONREAD, &waiting) == 0 && waiting > 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(2));
    }
    close(input);
    return waiting == 0;
  }

  // A population, its sampling with replacement, then choice 4: the graph is up.
  void reachGraph() {
    ASSERT_TRUE(pty->expect("scelta: "));
    pty->type("1\n4\n1 2 3 4\n3\n");
    answerKeyWaits(1);
    ASSERT_TRUE(pty->expect("scelta: "));
    ASSERT_TRUE(pty->waitForMode(lineMode));
    pty->type("2\n");
    answerKeyWaits(3);
    ASSERT_TRUE(pty->expect("scelta: "));
    ASSERT_TRUE(pty->waitForMode(lineMode));
    graphStart = pty->output().size();
    pty->type("4\n");
    ASSERT_TRUE(pty->waitForMode(keyWaitMode)) << "no key wait after choice 4";
  }

  // A key in the terminal ends the graph, then the farewell and the end with status 0.
  void closeGraphAndLeave() {
    pty->type(" ");
    ASSERT_TRUE(pty->expect("scelta: "));
    leave();
  }

  void leave() { leaveFromTheMenu(*pty); }

  // The whole run from start to end, as the terminal received it.
  std::string wholeRun(const std::vector<std::string>& env) {
    start(env);
    reachGraph();
    pty->readFor(milliseconds(200));
    closeGraphAndLeave();
    return testing::Test::HasFatalFailure() ? std::string() : pty->output();
  }

  std::optional<PtySession> pty;
  size_t graphStart = 0;
};

// The terminal graph of a run that has no display at all: what every fallback must show.
std::string terminalOnlyRun() {
  static const std::string run = GraphRun().wholeRun(environment({}));
  return run;
}

TEST(UrnaWindow, DisplayWithNoServerGivesTheTerminalGraphAndNothingElse) {
  const int display = freeDisplay(177);
  ASSERT_GT(display, 0);
  const std::string run = GraphRun().wholeRun(environment({"DISPLAY=:" + std::to_string(display)}));
  EXPECT_NE(run.find(kAlternateScreenOn), std::string::npos) << "no terminal graph";
  // Byte for byte the run without a display: nothing the libraries print reaches the screen.
  EXPECT_EQ(run, terminalOnlyRun());
}

TEST(UrnaWindow, WithoutTheWindowLibraryTheTerminalDraws) {
  // With the library, the offscreen window takes the graph and the terminal shows none.
  GraphRun window;
  window.start(environment({"SDL_VIDEODRIVER=offscreen"}));
  window.reachGraph();
  window.pty->readFor(milliseconds(200));
  EXPECT_EQ(window.pty->output().find(kAlternateScreenOn, window.graphStart), std::string::npos)
      << "the window did not open";
  window.closeGraphAndLeave();

  const std::string run =
      GraphRun().wholeRun(withoutWindowLibrary(environment({"SDL_VIDEODRIVER=offscreen"})));
  EXPECT_EQ(run, terminalOnlyRun());
}

// What the program's own process has mapped: its libraries among the rest.
std::string mappings(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream text;
  text << maps.rdbuf();
  return text.str();
}

TEST(UrnaWindow, NoWindowOrSoundLibraryInTheProgramsProcess) {
  GraphRun run;
  run.start(environment({"SDL_VIDEODRIVER=offscreen"}));
  ASSERT_TRUE(run.pty->expect("scelta: "));
  const auto expectNone = [&](const char* when) {
    const std::string maps = mappings(run.pty->pid());
    ASSERT_FALSE(maps.empty());
    for (const char* library : {"libSDL2", "libX11", "libwayland", "libasound", "libpulse"}) {
      EXPECT_EQ(maps.find(library), std::string::npos) << library << " " << when;
    }
  };
  expectNone("at start");
  run.pty.reset();
  run.start(environment({"SDL_VIDEODRIVER=offscreen"}));
  run.reachGraph();
  expectNone("with the window open");  // the window has a process of its own
  run.closeGraphAndLeave();
}

// Keys pressed on an X server as a keyboard would, through its test extension; the libraries
// are loaded when there, so the suite builds without their headers.
class FakeKeyboard {
 public:
  explicit FakeKeyboard(const std::string& display) {
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11_ == nullptr || xtst_ == nullptr) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
    sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
    code_ =
        reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
    key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
        dlsym(xtst_, "XTestFakeKeyEvent"));
    motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
        dlsym(xtst_, "XTestFakeMotionEvent"));
    root_ = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11_, "XDefaultRootWindow"));
    query_ = reinterpret_cast<QueryPointer>(dlsym(x11_, "XQueryPointer"));
    if (!open_ || !close_ || !sync_ || !code_ || !key_ || !motion_ || !root_ || !query_) return;
    display_ = open_(display.c_str());
  }
  ~FakeKeyboard() {
    if (display_ != nullptr) close_(display_);
    if (xtst_ != nullptr) dlclose(xtst_);
    if (x11_ != nullptr) dlclose(x11_);
  }
  bool usable() const { return display_ != nullptr; }

  // The pointer to a point of the screen: without a window manager the keyboard goes to
  // the window under it.
  void pointAt(int x, int y) {
    motion_(display_, -1, x, y, 0);
    sync_(display_, 0);
  }
  // Whether a window is shown under the pointer, waiting for one as long as a loaded machine
  // may take to map it: the keys typed then reach it.
  bool windowUnderPointer() {
    const auto deadline = std::chrono::steady_clock::now() + PtySession::kPatience;
    for (;;) {
      unsigned long root = 0;
      unsigned long child = 0;
      int rootX = 0, rootY = 0, x = 0, y = 0;
      unsigned mask = 0;
      if (query_(display_, root_(display_), &root, &child, &rootX, &rootY, &x, &y, &mask) != 0 &&
          child != 0) {
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  // One press and release of the key with the given X keysym.
  void tap(unsigned long keysym) {
    const unsigned code = code_(display_, keysym);
    key_(display_, code, 1, 0);
    key_(display_, code, 0, 0);
    sync_(display_, 0);
  }

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  unsigned char (*code_)(void*, unsigned long) = nullptr;
  int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  unsigned long (*root_)(void*) = nullptr;
  using QueryPointer = int (*)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*,
                               int*, int*, unsigned*);
  QueryPointer query_ = nullptr;
};

TEST(UrnaWindow, ModifierKeysAloneLeaveTheWindowALetterClosesIt) {
  if (!exists(XVFB_BINARY)) GTEST_SKIP() << "Xvfb not installed: no X server to type on";
  XServer server(XVFB_BINARY);
  if (!server.running()) GTEST_SKIP() << "Xvfb did not start";
  FakeKeyboard keyboard(server.display());
  if (!keyboard.usable()) GTEST_SKIP() << "no X test extension library (libXtst.so.6)";
  GraphRun run;
  run.start(environment({"DISPLAY=" + server.display()}));
  run.reachGraph();
  std::optional<PtySession>& pty = run.pty;
  ASSERT_EQ(pty->output().find(kAlternateScreenOn, run.graphStart), std::string::npos)
      << "the graph went to the terminal, not to the window";
  keyboard.pointAt(400, 300);  // the middle of the 800 x 600 screen, inside the window
  ASSERT_TRUE(keyboard.windowUnderPointer()) << "the window was never shown";
  // Shift, Ctrl, Alt, AltGr and the logo key, each pressed and released alone.
  for (const unsigned long modifier : {0xffe1ul, 0xffe3ul, 0xffe9ul, 0xfe03ul, 0xffebul}) {
    SCOPED_TRACE(modifier);
    keyboard.tap(modifier);
    EXPECT_FALSE(pty->expect("scelta: ", milliseconds(300))) << "a modifier closed the graph";
  }
  keyboard.tap('a');
  ASSERT_TRUE(pty->expect("scelta: ")) << "a letter in the window did not close the graph";
  run.leave();
}

TEST(UrnaWindow, LostDisplayEndsTheGraphNotTheRun) {
  if (!exists(XVFB_BINARY)) GTEST_SKIP() << "Xvfb not installed: no X server to lose";
  XServer server(XVFB_BINARY);
  if (!server.running()) GTEST_SKIP() << "Xvfb did not start";
  GraphRun run;
  run.start(environment({"DISPLAY=" + server.display()}));
  run.reachGraph();
  std::optional<PtySession>& pty = run.pty;
  pty->readFor(milliseconds(200));
  ASSERT_EQ(pty->output().find(kAlternateScreenOn, run.graphStart), std::string::npos)
      << "the graph went to the terminal, not to the window";
  server.stop();
  // The menu comes back by itself, with the run's data: the graph can be asked for again,
  // and with the display gone it is drawn in the terminal as the run without one draws it.
  ASSERT_TRUE(pty->expect("scelta: ")) << "no menu after the display went";
  ASSERT_TRUE(pty->waitForMode(lineMode));
  const size_t again = pty->output().size();
  pty->type("4\n");
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  const std::string expected = terminalOnlyRun();
  const auto graphOf = [](const std::string& run, size_t from) {
    const size_t on = run.find(kAlternateScreenOn, from);
    const size_t off = run.find(kAlternateScreenOff, on);
    return on == std::string::npos ? std::string() : run.substr(on, off - on);
  };
  run.closeGraphAndLeave();
  const std::string graph = graphOf(pty->output(), again);
  EXPECT_FALSE(graph.empty()) << "no terminal graph on the second try";
  EXPECT_EQ(graph, graphOf(expected, 0));
  EXPECT_EQ(pty->output().find("X connection"), std::string::npos) << pty->output();
  EXPECT_EQ(pty->output().find("XIO"), std::string::npos);
}

}  // namespace
