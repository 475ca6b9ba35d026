// Runs a program on a pseudo-terminal of its own, the way a shell runs a foreground job:
// keys typed into the terminal reach it (Ctrl-C, Ctrl-Z included), its output is read with
// time bounds, the terminal's mode can be looked at, and its stops and end are reported.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PtyOptions {
  std::vector<std::string> args;
  std::vector<std::string> env = {};  // exactly the program's environment (see childEnvironment)
  unsigned short columns = 80;
  unsigned short rows = 24;
};

// A small keeper process leads the terminal's session, as a shell would, and puts the
// program in a process group of its own in the foreground. So a stop signal really stops
// the program (the group is not orphaned), and the keeper passes every change of the
// program's state (stopped, continued, ended) back as a waitpid status.
class PtySession {
 public:
  using Duration = std::chrono::milliseconds;
  // Far beyond what a loaded sanitizer build on a slow machine takes for any step.
  static constexpr Duration kPatience{60000};

  explicit PtySession(const std::string& program, const PtyOptions& options = {});
  ~PtySession();  // a program still running is killed
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }

  // Bytes as typed on the keyboard: "\r" or "\n" is Enter, "\x03" Ctrl-C, "\x1a" Ctrl-Z.
  void type(std::string_view bytes);

  // Reads until the marker turns up after the mark, then moves the mark past it.
  // The terminal turns each "\n" of the program into "\r\n".
  bool expect(std::string_view marker, Duration timeout = kPatience);
  // Everything that comes within the given time, read from the mark on; moves the mark.
  std::string readFor(Duration time);
  const std::string& output() const { return output_; }  // all the output so far

  termios initialMode() const { return initial_; }  // the terminal before the program started
  termios mode() const;                             // the terminal now
  // Waits until the terminal's mode satisfies the test; false when it did not in time.
  bool waitForMode(const std::function<bool(const termios&)>& test, Duration timeout = kPatience);

  void signal(int sig) const;  // to the program alone
  // A new size for the terminal, as a resized window gives it: the program learns of it by
  // SIGWINCH.
  void resize(unsigned short columns, unsigned short rows) const;

  // The next change of the program's state as a waitpid status (WIFSTOPPED, WIFCONTINUED,
  // WIFEXITED, WIFSIGNALED); nullopt when none came in time.
  std::optional<int> nextEvent(Duration timeout = kPatience);
  // The program's final status, passing over stops and resumptions; nullopt while it runs.
  std::optional<int> waitExit(Duration timeout = kPatience);
  bool running();

 private:
  void readOutput(Duration timeout);
  void collectEvents(Duration timeout);

  int master_ = -1;
  int slave_ = -1;   // kept open to read the mode, and so the output stays readable at the end
  int events_ = -1;  // the keeper's reports
  pid_t keeper_ = -1;
  pid_t pid_ = -1;
  termios initial_{};
  std::string output_;
  size_t mark_ = 0;
  std::deque<int> pending_;
  std::optional<int> final_;
};

// Two modes are the same: every flag, every control character and the speeds.
bool sameMode(const termios& a, const termios& b);
// The key-wait mode: no line editing, no echo.
bool keyWaitMode(const termios& mode);
// The line mode a shell leaves: line editing and echo.
bool lineMode(const termios& mode);

// What the escape sequences in the output leave the terminal's screen in: the alternate
// screen or the main one, the cursor hidden or shown, a colour still set or not.
struct ScreenModes {
  bool alternate = false;
  bool cursorHidden = false;
  bool coloured = false;
};
ScreenModes screenModes(std::string_view output);
