// The graphics screen in an SDL window: the canvas blown up by whole pixels on the window's
// surface. Only this file knows SDL; the rest of the program sees a Screen.
//
// The window lives in a helper process of its own, which loads SDL when the window is about
// to open: a start that draws no graph loads no window or sound library, and a display that
// goes away (the X library then ends its process) takes the helper with it, not the run.
// The program draws on its canvas as on any screen and sends the finished picture over.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "memory_screen.hpp"
#include "palette.hpp"
#include "window_screen.hpp"
#include "window_sdl_events.hpp"

namespace {

// How long each look at the terminal lasts while the window waits for a key; the helper
// looks at its window's events as often.
constexpr int kSliceMilliseconds = 20;
// How long a window may take to open, and the helper to go once told to.
constexpr int kOpenMilliseconds = 10000;
constexpr int kCloseMilliseconds = 2000;

// The library's name as its runtime package installs it.
constexpr const char* kWindowLibrary = "libSDL2-2.0.so.0";

constexpr size_t kCanvasBytes = size_t{Canvas::kWidth} * Canvas::kHeight;

// What the program and its helper say to each other: one byte, then its data.
namespace message {
constexpr char kOpened = 'O';    // helper: the window is there
constexpr char kFailed = 'F';    // helper: no window
constexpr char kShow = 'S';      // program: show this canvas (one colour number a pixel)
constexpr char kAnswered = 'K';  // helper: a key in the window, or the window closed
constexpr char kReadBack = 'R';  // program: send what the window shows
constexpr char kPixels = 'P';    // helper: title length, title, width, height, 0xRRGGBB each
constexpr char kQuit = 'Q';      // program: close the window and end
}  // namespace message

bool sendAll(int channel, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t sent = send(channel, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool receiveAll(int channel, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = recv(channel, bytes, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

template <typename Value>
bool sendValue(int channel, const Value& value) {
  return sendAll(channel, &value, sizeof value);
}
template <typename Value>
bool receiveValue(int channel, Value& value) {
  return receiveAll(channel, &value, sizeof value);
}

// Whether a byte can be read within the given time (0: now).
bool readable(int channel, int milliseconds) {
  pollfd ready{channel, POLLIN, 0};
  int got = 0;
  do {
    got = poll(&ready, 1, milliseconds);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

// ---- The helper's side: SDL, the window and its events. ----

// The functions of the library that the window uses, found when it is about to open.
struct Sdl {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_ShowWindow) ShowWindow;
  decltype(&SDL_RaiseWindow) RaiseWindow;
  decltype(&SDL_GetWindowTitle) GetWindowTitle;
  decltype(&SDL_GetWindowSurface) GetWindowSurface;
  decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface;
  decltype(&SDL_LockSurface) LockSurface;
  decltype(&SDL_UnlockSurface) UnlockSurface;
  decltype(&SDL_FillRect) FillRect;
  decltype(&SDL_MapRGB) MapRGB;
  decltype(&SDL_GetRGB) GetRGB;
  decltype(&SDL_PollEvent) PollEvent;
};

template <typename Function>
bool find(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// False when the library or any of its functions is missing.
bool loadSdl(Sdl& sdl) {
  void* library = dlopen(kWindowLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
    // Each field is found under the library's name for it.
#define FIND(name) find(library, sdl.name, "SDL_" #name)
  const bool all = FIND(SetHint) && FIND(Init) && FIND(Quit) && FIND(GetCurrentVideoDriver) &&
                   FIND(GetDisplayUsableBounds) && FIND(CreateWindow) && FIND(DestroyWindow) &&
                   FIND(ShowWindow) && FIND(RaiseWindow) && FIND(GetWindowTitle) &&
                   FIND(GetWindowSurface) && FIND(UpdateWindowSurface) && FIND(LockSurface) &&
                   FIND(UnlockSurface) && FIND(FillRect) && FIND(MapRGB) && FIND(GetRGB) &&
                   FIND(PollEvent);
#undef FIND
  return all;
}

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

  bool sendPixels(int channel) const {
    SDL_Surface* surface = sdl_.GetWindowSurface(window_);
    std::vector<uint32_t> rgb;
    int32_t width = 0;
    int32_t height = 0;
    if (surface != nullptr && sdl_.LockSurface(surface) == 0) {
      width = surface->w;
      height = surface->h;
      rgb.reserve(static_cast<size_t>(width) * height);
      const int bytes = surface->format->BytesPerPixel;
      for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
          Uint32 value = 0;
          std::memcpy(&value, row + x * bytes, static_cast<size_t>(bytes));
          Uint8 r = 0;
          Uint8 g = 0;
          Uint8 b = 0;
          sdl_.GetRGB(value, surface->format, &r, &g, &b);
          rgb.push_back(uint32_t{r} << 16 | uint32_t{g} << 8 | b);
        }
      }
      sdl_.UnlockSurface(surface);
    }
    const std::string_view title = sdl_.GetWindowTitle(window_);
    const auto titleLength = static_cast<uint32_t>(title.size());
    return sendValue(channel, message::kPixels) && sendValue(channel, titleLength) &&
           sendAll(channel, title.data(), title.size()) && sendValue(channel, width) &&
           sendValue(channel, height) && sendAll(channel, rgb.data(), rgb.size() * 4);
  }

 private:
  // Runs of equal pixels in a row become one rectangle of the scaled picture.
  void paint() {
    SDL_Surface* surface = sdl_.GetWindowSurface(window_);
    if (surface == nullptr) return;
    Uint32 mapped[colour::kCount];
    for (int c = 0; c < colour::kCount; ++c) {
      const uint32_t rgb = colour::kRgb[static_cast<size_t>(c)];
      mapped[c] = sdl_.MapRGB(surface->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb));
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

// The helper: opens the window, then shows what it is sent and tells of keys until told to
// quit or the program goes. Its result is the helper's exit status.
int windowHelper(int channel) {
  Sdl sdl;
  if (!loadSdl(sdl)) {
    sendValue(channel, message::kFailed);
    return 1;
  }
  Window window(sdl);
  if (!window.open()) {
    sendValue(channel, message::kFailed);
    return 1;
  }
  if (!sendValue(channel, message::kOpened)) return 1;
  for (;;) {
    if (readable(channel, kSliceMilliseconds)) {
      char command = 0;
      if (!receiveValue(channel, command)) return 0;  // the program has gone
      switch (command) {
        case message::kShow:
          if (!receiveAll(channel, window.canvas().data(), kCanvasBytes)) return 0;
          window.show();
          break;
        case message::kReadBack:
          if (!window.sendPixels(channel)) return 0;
          break;
        case message::kQuit:
          return 0;
        default:
          return 1;
      }
    }
    if (window.answered() && !sendValue(channel, message::kAnswered)) return 0;
  }
}

// ---- The program's side: a canvas like any screen's, shown by the helper. ----

// A plain SSH session has none of these: the terminal then draws the graph without any
// window system being tried.
bool displayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

class WindowScreen final : public MemoryScreen {
 public:
  WindowScreen(Console& console, pid_t helper, int channel)
      : MemoryScreen(console), helper_(helper), channel_(channel) {}
  ~WindowScreen() override { release(); }

  void initgraph(int16_t& driver, int16_t& mode) override {
    MemoryScreen::initgraph(driver, mode);
    show();
  }

  // A key in the window, closing the window, a key in the terminal, or the window going
  // away with its display, whichever comes first. When the terminal's input ends the run is
  // over, as at any other key wait; a lost window ends the graph alone.
  bool waitKey() override {
    show();
    if (channel_ < 0) return true;
    return console().waitKeyOr([this] { return answeredInWindow(); }, kSliceMilliseconds) !=
           Console::Key::Ended;
  }

  void closegraph() override { release(); }

  // Reading back changes nothing that is shown.
  std::optional<WindowPixels> pixels() const {
    if (channel_ < 0 || !sendValue(channel_, message::kReadBack)) return std::nullopt;
    char reply = 0;
    while (receiveValue(channel_, reply)) {
      if (reply == message::kAnswered) {
        answered_ = true;
        continue;
      }
      if (reply != message::kPixels) break;
      WindowPixels shown;
      uint32_t titleLength = 0;
      int32_t width = 0;
      int32_t height = 0;
      if (!receiveValue(channel_, titleLength) || titleLength > 4096) break;
      shown.title.resize(titleLength);
      if (!receiveAll(channel_, shown.title.data(), titleLength) ||
          !receiveValue(channel_, width) || !receiveValue(channel_, height) || width < 0 ||
          height < 0 || int64_t{width} * height > int64_t{1} << 26) {
        break;
      }
      shown.width = width;
      shown.height = height;
      shown.rgb.resize(static_cast<size_t>(width) * height);
      if (!receiveAll(channel_, shown.rgb.data(), shown.rgb.size() * 4)) break;
      return shown;
    }
    lost();
    return std::nullopt;
  }

 private:
  void show() {
    if (channel_ < 0) return;
    if (!sendValue(channel_, message::kShow) ||
        !sendAll(channel_, canvas().data(), kCanvasBytes)) {
      lost();
    }
  }

  // True on the helper's word, and when the helper is gone: the window went with it.
  bool answeredInWindow() {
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

  void lost() const {
    if (channel_ < 0) return;
    close(channel_);
    channel_ = -1;
  }

  // Tells the helper to go, and does not wait for long: a helper stuck on a dead display is
  // ended.
  void release() {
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
    helper_ = -1;
  }

  pid_t helper_;
  mutable int channel_;
  mutable bool answered_ = false;
};

}  // namespace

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

bool windowBackendBuilt() {
  return true;
}

std::unique_ptr<Screen> openWindowScreen(Console& console) {
  if (!displayAvailable()) return nullptr;
  int channels[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channels) != 0) return nullptr;
  const pid_t helper = fork();
  if (helper < 0) {
    close(channels[0]);
    close(channels[1]);
    return nullptr;
  }
  if (helper == 0) {
    close(channels[0]);
    detachFromTerminal();
    takeDefaultSignals();
    _exit(windowHelper(channels[1]));
  }
  close(channels[1]);
  auto screen = std::make_unique<WindowScreen>(console, helper, channels[0]);
  char answer = 0;
  if (!readable(channels[0], kOpenMilliseconds) || !receiveValue(channels[0], answer) ||
      answer != message::kOpened) {
    return nullptr;  // the screen's end closes the channel and ends the helper
  }
  return screen;
}

std::optional<WindowPixels> windowPixels(const Screen& screen) {
  const auto* window = dynamic_cast<const WindowScreen*>(&screen);
  if (window == nullptr) return std::nullopt;
  return window->pixels();
}
