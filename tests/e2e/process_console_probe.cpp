// A small program over the process console, for the console features no program dialogue
// reaches yet: the timed key wait, the progress bar and the terminal's facts.
#include <termios.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>

#include "common/console/terminal.hpp"
#include "tests/support/timed_key_wait.hpp"

namespace {

// "keyfor MS": one timed key wait, then what became of it.
int keyFor(DrawingConsole& console, int milliseconds) {
  console.write("ready\n");
  switch (waitKeyFor(console, milliseconds)) {
    case KeyWait::Pressed:
      console.write("pressed\n");
      break;
    case KeyWait::TimedOut:
      console.write("timed out\n");
      break;
    case KeyWait::Ended:
      console.write("ended\n");
      break;
  }
  return 0;
}

// "keyor N": a key wait that something else answers at its N-th look, 20 ms apart; every
// look also checks that the terminal stayed in the key-wait mode in between.
int keyOr(DrawingConsole& console, int looks) {
  console.write("ready\n");
  int seen = 0;
  bool held = true;
  const auto elsewhere = [&] {
    termios mode{};
    if (tcgetattr(0, &mode) == 0 && (mode.c_lflag & (ICANON | ECHO)) != 0) held = false;
    return ++seen >= looks;
  };
  const bool pressed = console.waitKeyOr(elsewhere, 20);
  console.write(!pressed ? "ended" : seen >= looks ? "elsewhere" : "pressed");
  console.write(held ? " held\n" : " lost\n");
  return 0;
}

volatile std::sig_atomic_t gStopWork = 0;

// "progress MS": a line under way, then work reporting its progress for that long; with MS 0,
// until a SIGUSR1 ends it, so that a test can let it run until it has seen what it awaits.
int progress(DrawingConsole& console, int milliseconds) {
  const bool untilStopped = milliseconds == 0;
  if (untilStopped) std::signal(SIGUSR1, [](int) { gStopWork = 1; });
  console.write("\twork");
  const auto start = std::chrono::steady_clock::now();
  const auto length = std::chrono::milliseconds(untilStopped ? 10000 : milliseconds);
  for (auto now = start; untilStopped ? gStopWork == 0 : now - start < length;
       now = std::chrono::steady_clock::now()) {
    console.progress(static_cast<double>((now - start).count()) / length.count());
  }
  console.progressDone();
  console.write(" done\n");
  return 0;
}

// "facts": what a drawing in the terminal would ask.
int facts(DrawingConsole& console) {
  const auto size = console.size();
  console.write(std::string("terminal ") + (console.isTerminal() ? "yes" : "no") + "\n");
  console.write(std::string("unicode ") + (console.unicode() ? "yes" : "no") + "\n");
  console.write("size " +
                (size ? std::to_string(size->columns) + "x" + std::to_string(size->rows)
                      : std::string("none")) +
                "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  const std::string_view what = argc > 1 ? argv[1] : "";
  const int number = argc > 2 ? std::stoi(argv[2]) : 0;
  if (what == "keyfor") return keyFor(*console, number);
  if (what == "keyor") return keyOr(*console, number);
  if (what == "progress") return progress(*console, number);
  if (what == "facts") return facts(*console);
  return 2;
}
