// The graphics screen in an SDL window: the canvas blown up by whole pixels on the window's
// surface. Only this file knows SDL; the rest of the program sees a Screen.
#include <SDL.h>

#include <cstdlib>

#include "memory_screen.hpp"
#include "palette.hpp"
#include "window_screen.hpp"

namespace {

// How long each look at the terminal lasts while the window waits for a key.
constexpr int kSliceMilliseconds = 20;

// A plain SSH session has none of these: the terminal then draws the graph without SDL
// ever trying to reach a window system.
bool displayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

class WindowScreen final : public MemoryScreen {
 public:
  WindowScreen(Console& console, SDL_Window* window, int scale)
      : MemoryScreen(console), window_(window), scale_(scale) {}
  ~WindowScreen() override { release(); }

  void initgraph(int16_t& driver, int16_t& mode) override {
    MemoryScreen::initgraph(driver, mode);
    if (window_ == nullptr) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    paint();
  }

  // A key in the window, closing the window, or a key in the terminal, whichever comes
  // first. When the terminal's input ends the run is over, as at any other key wait.
  bool waitKey() override {
    if (window_ == nullptr) return MemoryScreen::waitKey();
    paint();
    return console().waitKeyOr([this] { return answeredInWindow(); }, kSliceMilliseconds) !=
           Console::Key::Ended;
  }

  void closegraph() override { release(); }

  // Takes the window's events: true on a key or when the window is being closed.
  bool answeredInWindow() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) return true;
      if (event.type != SDL_WINDOWEVENT) continue;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        paint();
      }
    }
    return false;
  }

  std::optional<WindowPixels> pixels() const {
    SDL_Surface* surface = window_ == nullptr ? nullptr : SDL_GetWindowSurface(window_);
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return std::nullopt;
    WindowPixels shown{SDL_GetWindowTitle(window_), surface->w, surface->h, {}};
    shown.rgb.reserve(static_cast<size_t>(surface->w) * surface->h);
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * bytes, static_cast<size_t>(bytes));
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        shown.rgb.push_back(uint32_t{r} << 16 | uint32_t{g} << 8 | b);
      }
    }
    SDL_UnlockSurface(surface);
    return shown;
  }

 private:
  // Runs of equal pixels in a row become one rectangle of the scaled picture.
  void paint() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    Uint32 mapped[colour::kCount];
    for (int c = 0; c < colour::kCount; ++c) {
      const uint32_t rgb = colour::kRgb[static_cast<size_t>(c)];
      mapped[c] = SDL_MapRGB(surface->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb));
    }
    const Canvas& picture = canvas();
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth;) {
        const uint8_t c = picture.at(x, y);
        int end = x + 1;
        while (end < Canvas::kWidth && picture.at(end, y) == c) ++end;
        SDL_Rect run{x * scale_, y * scale_, (end - x) * scale_, scale_};
        SDL_FillRect(surface, &run, mapped[c]);
        x = end;
      }
    }
    SDL_UpdateWindowSurface(window_);
  }

  void release() {
    if (window_ == nullptr) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }

  SDL_Window* window_;
  int scale_;
};

}  // namespace

bool windowBackendBuilt() {
  return true;
}

std::unique_ptr<Screen> openWindowScreen(Console& console) {
  if (!displayAvailable()) return nullptr;
  // The console keeps its own handling of interrupts, and the picture goes straight to the
  // window's own pixels: scaling is ours, so no graphics library needs loading.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = windowScale(usable.w, usable.h);
  }
  SDL_Window* window =
      SDL_CreateWindow("urna", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       Canvas::kWidth * scale, Canvas::kHeight * scale, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<WindowScreen>(console, window, scale);
}

std::optional<WindowPixels> windowPixels(const Screen& screen) {
  const auto* window = dynamic_cast<const WindowScreen*>(&screen);
  if (window == nullptr) return std::nullopt;
  return window->pixels();
}
