// The helper's side of the SDL window: the window, its painting and its events. The helper
// leaves the terminal and the program's signal handling behind before SDL is loaded.
#include "urna/graphics/window_sdl_helper.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "urna/graphics/palette.hpp"
#include "urna/graphics/window_screen.hpp"
#include "urna/graphics/window_sdl_events.hpp"
#include "urna/graphics/window_sdl_loader.hpp"
#include "urna/graphics/window_sdl_protocol.hpp"
#include "urna/graphics/window_shell.hpp"

namespace {

bool sameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether SDL_VIDEODRIVER (one name or a list separated by commas) names the driver.
bool driverAskedFor(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string_view list = asked == nullptr ? "" : asked;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (sameName(list.substr(0, comma), driver)) return true;
    list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
  }
  return false;
}

// SDL falls back on drivers that open a window nobody sees when no window system answers;
// they are used only when asked for by name.
bool seenOnScreen(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* standIn : {"offscreen", "dummy", "evdev"}) {
    if (sameName(driver, standIn)) return driverAskedFor(driver);
  }
  return true;
}

// Standard input and output go nowhere, and standard error too when it is the terminal: no
// key is ever read here, and what the libraries print never lands on the program's screen.
void detachFromTerminal() {
  const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nowhere < 0) return;
  dup2(nowhere, STDIN_FILENO);
  dup2(nowhere, STDOUT_FILENO);
  if (isatty(STDERR_FILENO) != 0) dup2(nowhere, STDERR_FILENO);
  close(nowhere);
}

// The program's own signal handling is not the helper's: an interrupt ends it, a stop
// stops it, and it goes when the program does.
void takeDefaultSignals() {
  for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN,
                        SIGTTOU, SIGPIPE, SIGALRM, SIGCHLD}) {
    signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
}

class Window {
 public:
  explicit Window(const Sdl& sdl) : sdl_(sdl), canvas_(kCanvasBytes, colour::kBlack) {}
  ~Window() {
    if (window_ != nullptr) sdl_.DestroyWindow(window_);
    if (initialised_) sdl_.Quit();
  }

  // A window of the canvas's size times the largest scale that fits, hidden until shown.
  bool open() {
    // Interrupts are the program's business, and the picture goes straight to the window's
    // own pixels: scaling is ours, so no graphics driver needs loading.
    sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl_.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    initialised_ = sdl_.Init(SDL_INIT_VIDEO) == 0;
    if (!initialised_ || !seenOnScreen(sdl_.GetCurrentVideoDriver())) return false;
    SDL_Rect usable;
    if (sdl_.GetDisplayUsableBounds(0, &usable) == 0) scale_ = windowScale(usable.w, usable.h);
    window_ =
        sdl_.CreateWindow("urna", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          Canvas::kWidth * scale_, Canvas::kHeight * scale_, SDL_WINDOW_HIDDEN);
    return window_ != nullptr && sdl_.GetWindowSurface(window_) != nullptr;
  }

  std::vector<uint8_t>& canvas() { return canvas_; }

  void show() {
    if (!shown_) {
      sdl_.ShowWindow(window_);
      sdl_.RaiseWindow(window_);
      shown_ = true;
    }
    paint();
  }

  // True when the window's events end the graph.
  bool answered() {
    SDL_Event event;
    while (sdl_.PollEvent(&event) != 0) {
      switch (judgeWindowEvent(event)) {
        case WindowEvent::EndsTheGraph:
          return true;
        case WindowEvent::NeedsPainting:
          if (shown_) paint();
          break;
        case WindowEvent::Ignored:
          break;
      }
    }
    return false;
  }

 private:
  // Runs of equal pixels in a row become one rectangle of the scaled picture.
  void paint() {
    SDL_Surface* surface = sdl_.GetWindowSurface(window_);
    if (surface == nullptr) return;
    Uint32 mapped[colour::kCount];
    for (size_t c = 0; c < colour::kChannels.size(); ++c) {
      const colour::Channels& rgb = colour::kChannels[c];
      mapped[c] = sdl_.MapRGB(surface->format, rgb.red, rgb.green, rgb.blue);
    }
    for (int y = 0; y < Canvas::kHeight; ++y) {
      const uint8_t* row = canvas_.data() + static_cast<size_t>(y) * Canvas::kWidth;
      for (int x = 0; x < Canvas::kWidth;) {
        const uint8_t c = row[x] % colour::kCount;
        int end = x + 1;
        while (end < Canvas::kWidth && row[end] % colour::kCount == c) ++end;
        SDL_Rect run{x * scale_, y * scale_, (end - x) * scale_, scale_};
        sdl_.FillRect(surface, &run, mapped[c]);
        x = end;
      }
    }
    sdl_.UpdateWindowSurface(window_);
  }

  const Sdl& sdl_;
  SDL_Window* window_ = nullptr;
  bool initialised_ = false;
  bool shown_ = false;
  int scale_ = 1;
  std::vector<uint8_t> canvas_;
};

class WindowHelper {
 public:
  explicit WindowHelper(int channel) : channel_(channel) {}

  int run();

 private:
  // Carries out one message of the program: the exit status when the helper is to end.
  std::optional<int> obey(char command);

  int channel_;
  Sdl sdl_{};
  std::unique_ptr<Window> window_;
};

int WindowHelper::run() {
  detachFromTerminal();
  takeDefaultSignals();
  if (!loadSdl(sdl_)) {
    sendValue(channel_, message::kFailed);
    return 1;
  }
  window_ = std::make_unique<Window>(sdl_);
  if (!window_->open()) {
    sendValue(channel_, message::kFailed);
    return 1;
  }
  if (!sendValue(channel_, message::kOpened)) return 1;
  for (;;) {
    if (readable(channel_, kWindowSliceMilliseconds)) {
      char command = 0;
      if (!receiveValue(channel_, command)) return 0;  // the program has gone
      if (const std::optional<int> status = obey(command)) return *status;
    }
    if (window_->answered() && !sendValue(channel_, message::kAnswered)) return 0;
  }
}

std::optional<int> WindowHelper::obey(char command) {
  switch (command) {
    case message::kShow:
      if (!receiveAll(channel_, window_->canvas().data(), kCanvasBytes)) return 0;
      window_->show();
      return std::nullopt;
    case message::kQuit:
      return 0;
    default:
      return 1;
  }
}

}  // namespace

int runWindowHelper(int channel) {
  return WindowHelper(channel).run();
}

WindowEvent judgeWindowEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // Keys that start a shortcut (Alt-Tab back to the terminal) rather than answer.
      const SDL_Scancode code = event.key.keysym.scancode;
      const bool modifier =
          (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_MODE;
      return modifier ? WindowEvent::Ignored : WindowEvent::EndsTheGraph;
    }
    case SDL_QUIT:
      return WindowEvent::EndsTheGraph;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return WindowEvent::EndsTheGraph;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return WindowEvent::NeedsPainting;
        default:
          return WindowEvent::Ignored;
      }
    default:
      return WindowEvent::Ignored;
  }
}
