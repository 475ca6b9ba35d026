// The window read back from the X server it is shown on, with the X library's own calls: the
// pixels a screenshot would take, so a window never painted or never shown is seen as such.
#include <bit>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "tests/graphics/window_readback.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/x_server.hpp"

// Last: the X library's macros (None, Bool, Status) would rename what the tests' headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// An X request that fails (a window gone between two requests) only leaves its reply empty.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// The top-level window titled "urna", none when there is no such window.
Window urnaWindow(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::string_view(name) == "urna") found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// A channel of a pixel, by its mask, as 0 to 255.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

// What the window shows, when it is shown.
std::optional<WindowPixels> readBack(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  WindowPixels shown{"urna", attributes.width, attributes.height, {}};
  shown.rgb.reserve(static_cast<size_t>(shown.width) * shown.height);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      shown.rgb.push_back(channel(pixel, image->red_mask) << 16 |
                          channel(pixel, image->green_mask) << 8 |
                          channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return shown;
}

// Asks `look` again every few milliseconds until it says yes or the patience is over.
template <class Look>
bool within(Look look) {
  const auto deadline = std::chrono::steady_clock::now() + PtySession::kPatience;
  while (!look()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

// The server, the connection the test reads it through, and DISPLAY as it was.
struct WindowDisplay::Server {
  XServer x{XVFB_BINARY, "1920x1200x24"};
  Display* connection = nullptr;
  std::optional<std::string> display, wayland, driver;
};

bool windowBackendBuilt() {
  return true;
}

WindowDisplay::WindowDisplay() : server_(std::make_unique<Server>()) {
  if (!server_->x.running()) {
    unusable_ = "Xvfb (" XVFB_BINARY ") did not start: no X server to show the window on";
    return;
  }
  const auto saved = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  server_->display = saved("DISPLAY");
  server_->wayland = saved("WAYLAND_DISPLAY");
  server_->driver = saved("SDL_VIDEODRIVER");
  setenv("DISPLAY", server_->x.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  XSetErrorHandler(ignoreError);
  server_->connection = XOpenDisplay(server_->x.display().c_str());
  if (server_->connection == nullptr) unusable_ = "the X server does not answer";
}

WindowDisplay::~WindowDisplay() {
  if (server_->connection != nullptr) XCloseDisplay(server_->connection);
  if (!server_->x.running()) return;
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  restore("DISPLAY", server_->display);
  restore("WAYLAND_DISPLAY", server_->wayland);
  restore("SDL_VIDEODRIVER", server_->driver);
}

std::optional<WindowPixels> WindowDisplay::shownWith(const Canvas& expected) const {
  Display* display = server_->connection;
  if (display == nullptr) return std::nullopt;
  std::optional<WindowPixels> shown;
  within([&] {
    const Window window = urnaWindow(display);
    shown = window != 0 ? readBack(display, window) : std::nullopt;
    return shown && showsCanvas(*shown, expected);
  });
  return shown;
}

bool WindowDisplay::windowThere(bool there) const {
  Display* display = server_->connection;
  if (display == nullptr) return !there;
  return within([&] { return (urnaWindow(display) != 0) == there; });
}
