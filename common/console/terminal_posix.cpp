// The console's back end on POSIX systems: words from file descriptor 0, text to 1, the
// terminal's facts from isatty and ioctl, its mode and screen record in terminal_state.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "common/console/terminal.hpp"
#include "common/console/terminal_backend.hpp"
#include "common/console/terminal_core.hpp"
#include "common/console/terminal_state_posix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kIn = 0;
constexpr int kOut = 1;

// For descriptors someone left non-blocking: wait instead of spinning on EAGAIN.
void awaitReady(int fd, short events) {
  pollfd ready{fd, events, 0};
  // The result is not looked at: the write loop tries again whatever ended the wait, so a signal
  // costs one more turn at most.
  poll(&ready, 1, -1);
}

class PosixBackend final : public TerminalBackend {
 public:
  PosixBackend() : inputTerminal_(isatty(kIn) == 1), outputTerminal_(isatty(kOut) == 1) {}

  Read read(char* into, size_t room, int milliseconds) override {
    // Fixed once, so that signals and empty reads do not lengthen the wait: of 20 ms, a signal
    // after 15 leaves the next poll about 5. A negative time never uses it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    for (;;) {
      pollfd ready[2] = {{kIn, POLLIN, 0}, {terminal_state::redrawDescriptor(), POLLIN, 0}};
      const int wait = milliseconds < 0 ? -1 : millisecondsUntil(deadline);
      // Without a redraw descriptor (negative) only the input is polled.
      const int got = poll(ready, ready[1].fd >= 0 ? 2 : 1, wait);
      if (got < 0 && errno != EINTR) return readNow(into, room);  // let the read tell
      if (got < 0) continue;
      // Looked at before the input, so that a picture is redrawn ahead of a key that came with it;
      // the key's bytes stay for the next read.
      if (ready[1].fd >= 0 && (ready[1].revents & POLLIN) != 0 && terminal_state::takeRedraw()) {
        return {Input::Redraw, 0};
      }
      // Any event counts, not POLLIN alone: a hang-up may come without it, and the read must then
      // find the end, or poll would return at once for ever.
      if (ready[0].revents != 0) {
        const Read taken = readNow(into, room);
        if (taken.what != Input::TimedOut) return taken;
        continue;  // nothing after all (a non-blocking descriptor)
      }
      if (got == 0) return {Input::TimedOut, 0};
    }
  }

  std::error_code write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      // The system may take only part: of 10 bytes with 4 taken, the next turn offers the last 6.
      const ssize_t put = ::write(kOut, bytes.data() + done, bytes.size() - done);
      if (put > 0) {
        done += static_cast<size_t>(put);
      } else if (put < 0 && errno == EINTR) {
        continue;
      } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        awaitReady(kOut, POLLOUT);
      } else {
        // A write that returns 0 sets no errno, hence the general I/O error.
        return put < 0 ? std::error_code(errno, std::generic_category())
                       : std::make_error_code(std::errc::io_error);
      }
    }
    return {};
  }

  bool inputIsTerminal() const override { return inputTerminal_; }
  bool outputIsTerminal() const override { return outputTerminal_; }
  std::optional<DrawingConsole::Size> size() const override {
    winsize window{};
    // A size of 0 counts as unknown; the core then draws its progress bar for 80 columns.
    if (ioctl(kOut, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) {
      return std::nullopt;
    }
    return DrawingConsole::Size{window.ws_col, window.ws_row};
  }

  bool enterKeyWait() override { return terminal_state::enterKeyWait(kIn); }
  void leaveKeyWait() override { terminal_state::leaveKeyWait(); }
  void recordScreen(std::string_view undo, std::string_view redo) override {
    terminal_state::recordScreen(kOut, undo, redo);
  }

 private:
  // The input is ready: one read, TimedOut when it would block after all.
  static Read readNow(char* into, size_t room) {
    for (;;) {
      const ssize_t got = ::read(kIn, into, room);
      if (got > 0) return {Input::Bytes, static_cast<size_t>(got)};
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {Input::TimedOut, 0};
      // Both 0 and any other error end the input. `room` must be above 0, since a read of no bytes
      // also returns 0 and would pass for the end.
      return {Input::Ended, 0};
    }
  }

  const bool inputTerminal_;
  const bool outputTerminal_;
};

}  // namespace

const std::string_view kEndOfInputKeys = "Ctrl-D";
// The character set comes from the base class's charset(), which goes by the same three variables:
// a change there must be told here too.
const std::string_view kAccentsNote =
    "Le lettere accentate sono scritte nel set di caratteri della localizzazione\n"
    "(la prima impostata tra LC_ALL, LC_CTYPE e LANG): UTF-8 anche nella\n"
    "localizzazione C o POSIX e se nessuna è impostata; ISO-8859-1 per\n"
    "ISO-8859-1, ISO-8859-15, Windows-1252 (CP1252) e per una localizzazione\n"
    "senza set di caratteri nel nome (it_IT, en_US); la code page 437 per\n"
    "IBM437 e per ogni altro set.\n";

std::unique_ptr<DrawingConsole> openTerminalConsole() {
  return consoleOver(std::make_unique<PosixBackend>());
}
