// The window of a POSIX session: a helper process loads SDL when the window is about to
// open, so a start that draws no graph loads no window or sound library, and a display that
// goes away (the X library then ends its process) takes the helper with it, not the run.
#include "urna/graphics/window_sdl_program.hpp"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "urna/graphics/window_screen.hpp"
#include "urna/graphics/window_sdl_helper.hpp"
#include "urna/graphics/window_sdl_protocol.hpp"

namespace {

// How long a window may take to open, and the helper to go once told to.
constexpr int kOpenMilliseconds = 10000;
constexpr int kCloseMilliseconds = 2000;

// A plain SSH session has none of these: the terminal then draws the graph without any
// window system being tried.
bool displayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

HelperConnection::HelperConnection() {
  int channels[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channels) != 0) return;
  helper_ = fork();
  if (helper_ < 0) {
    close(channels[0]);
    close(channels[1]);
    return;
  }
  if (helper_ == 0) {
    close(channels[0]);
    _exit(runWindowHelper(channels[1]));
  }
  close(channels[1]);
  channel_ = channels[0];
  char answer = 0;
  if (!readable(channel_, kOpenMilliseconds) || !receiveValue(channel_, answer) ||
      answer != message::kOpened) {
    lost();  // the end of the connection ends the helper
  }
}

HelperConnection::~HelperConnection() {
  if (channel_ >= 0) sendValue(channel_, message::kQuit);
  lost();
  if (helper_ <= 0) return;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseMilliseconds);
  while (waitpid(helper_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(helper_, SIGKILL);
      waitpid(helper_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool HelperConnection::show(const Canvas& canvas) {
  if (channel_ < 0) return false;
  if (!sendValue(channel_, message::kShow) || !sendAll(channel_, canvas.data(), kCanvasBytes)) {
    lost();
    return false;
  }
  return true;
}

bool HelperConnection::answered() {
  if (answered_ || channel_ < 0) return true;
  while (readable(channel_, 0)) {
    char reply = 0;
    if (!receiveValue(channel_, reply) || reply != message::kAnswered) {
      lost();
      return true;
    }
    answered_ = true;
  }
  return answered_;
}

void HelperConnection::lost() {
  if (channel_ < 0) return;
  close(channel_);
  channel_ = -1;
}

// A Linux build without SDL2's headers tells the same (window_none.cpp).
constinit const std::string_view kWhereTheGraphOpens =
    "Il grafico si apre in una finestra intitolata \"urna\" se la sessione ha\n"
    "uno schermo grafico (su Linux serve la libreria SDL2), altrimenti nel\n"
    "terminale; un tasto, nella finestra o nel terminale, o la chiusura della\n"
    "finestra riporta al menu.\n";

std::unique_ptr<Screen> openWindowScreen(DrawingConsole& console) {
  if (!displayAvailable()) return nullptr;
  auto window = std::make_unique<HelperConnection>();
  if (!window->opened()) return nullptr;
  return std::make_unique<WindowShell>(console, std::move(window));
}
