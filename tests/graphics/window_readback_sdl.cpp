// The SDL window read back for the tests: a helper that also answers a request for what its
// window shows, and the program's end that asks. Two messages beyond the program's own.
#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <map>
#include <string_view>

#include "window_readback.hpp"
#include "window_sdl_helper.hpp"
#include "window_sdl_program.hpp"
#include "window_sdl_protocol.hpp"

namespace {

// A read-back is one kReadBack to the helper and one kPixels message back. The fields carry no
// markers, so pixels() must read them in the order and types that sendPixels writes.
constexpr char kReadBack = 'R';  // test: send what the window shows
constexpr char kPixels = 'P';    // helper: title length, title, width, height, 0xRRGGBB each

// The functions that reading a surface needs, which the window itself does not.
struct ReadingSdl {
  decltype(&SDL_GetWindowTitle) GetWindowTitle = nullptr;
  decltype(&SDL_LockSurface) LockSurface = nullptr;
  decltype(&SDL_UnlockSurface) UnlockSurface = nullptr;
  decltype(&SDL_GetRGB) GetRGB = nullptr;

  // Looks the functions up on the library's own handle, since RTLD_LOCAL keeps its symbols out of
  // the global scope. One missing function fails the whole load, so sendPixels never calls a null
  // pointer.
  bool load() {
    void* library = dlopen(kWindowLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    GetWindowTitle =
        reinterpret_cast<decltype(GetWindowTitle)>(dlsym(library, "SDL_GetWindowTitle"));
    LockSurface = reinterpret_cast<decltype(LockSurface)>(dlsym(library, "SDL_LockSurface"));
    UnlockSurface = reinterpret_cast<decltype(UnlockSurface)>(dlsym(library, "SDL_UnlockSurface"));
    GetRGB = reinterpret_cast<decltype(GetRGB)>(dlsym(library, "SDL_GetRGB"));
    return GetWindowTitle && LockSurface && UnlockSurface && GetRGB;
  }
};

class ReadBackHelper final : public WindowHelper {
 public:
  using WindowHelper::WindowHelper;

 private:
  std::optional<int> obey(char command) override {
    if (command != kReadBack) return WindowHelper::obey(command);
    if (!sendPixels()) return 0;
    return std::nullopt;
  }

  // Without a surface, or when it cannot be locked, the size stays 0 by 0 and the message is still
  // sent whole: the asking end gets an empty picture, which showsCanvas refuses because its scale
  // is 0.
  bool sendPixels() {
    ReadingSdl reading;
    if (!reading.load()) return false;
    SDL_Surface* surface = sdl().GetWindowSurface(window());
    std::vector<uint32_t> rgb;
    int32_t width = 0;
    int32_t height = 0;
    if (surface != nullptr && reading.LockSurface(surface) == 0) {
      width = surface->w;
      height = surface->h;
      rgb.reserve(static_cast<size_t>(width) * height);
      const int bytes = surface->format->BytesPerPixel;
      for (int y = 0; y < height; ++y) {
        // Rows lie pitch bytes apart, which can be more than the width times the pixel size.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
          Uint32 value = 0;
          // Takes just the pixel's own bytes: reading a whole Uint32 would need alignment and
          // could run past a narrower pixel.
          std::memcpy(&value, row + x * bytes, static_cast<size_t>(bytes));
          Uint8 r = 0;
          Uint8 g = 0;
          Uint8 b = 0;
          reading.GetRGB(value, surface->format, &r, &g, &b);
          rgb.push_back(uint32_t{r} << 16 | uint32_t{g} << 8 | b);
        }
      }
      reading.UnlockSurface(surface);
    }
    const std::string_view title = reading.GetWindowTitle(window());
    const auto titleLength = static_cast<uint32_t>(title.size());
    return sendValue(channel(), kPixels) && sendValue(channel(), titleLength) &&
           sendAll(channel(), title.data(), title.size()) && sendValue(channel(), width) &&
           sendValue(channel(), height) && sendAll(channel(), rgb.data(), rgb.size() * 4);
  }
};

int runReadBackHelper(int channel) {
  return ReadBackHelper(channel).run();
}

class ReadableConnection;
// The open readable windows, by the screen that shows them.
std::map<const Screen*, ReadableConnection*> readableWindows;

class ReadableConnection final : public HelperConnection {
 public:
  ReadableConnection() : HelperConnection(runReadBackHelper) {}
  // The map holds bare pointers, so the entry must go with the connection. If shownBy was never
  // called, screen_ is null and nothing is erased.
  ~ReadableConnection() override { readableWindows.erase(screen_); }

  void shownBy(const Screen* screen) {
    screen_ = screen;
    readableWindows[screen] = this;
  }

  std::optional<WindowPixels> pixels() {
    if (channel() < 0 || !sendValue(channel(), kReadBack)) return std::nullopt;
    char reply = 0;
    // A kAnswered message can arrive ahead of the pixels. Reading takes it off the channel for
    // good, so it is noted in answered_ before the loop goes on.
    while (receiveValue(channel(), reply)) {
      if (reply == message::kAnswered) {
        answered_ = true;
        continue;
      }
      if (reply != kPixels) break;
      WindowPixels shown;
      uint32_t titleLength = 0;
      int32_t width = 0;
      int32_t height = 0;
      if (!receiveValue(channel(), titleLength) || titleLength > 4096) break;
      shown.title.resize(titleLength);
      // Sizes are checked before anything is allocated from them. The product is taken in 64 bits
      // and may reach 67108864 pixels; 1920 by 1200 makes 2304000.
      if (!receiveAll(channel(), shown.title.data(), titleLength) ||
          !receiveValue(channel(), width) || !receiveValue(channel(), height) || width < 0 ||
          height < 0 || int64_t{width} * height > int64_t{1} << 26) {
        break;
      }
      shown.width = width;
      shown.height = height;
      shown.rgb.resize(static_cast<size_t>(width) * height);
      if (!receiveAll(channel(), shown.rgb.data(), shown.rgb.size() * 4)) break;
      return shown;
    }
    // After a break the channel may stand in the middle of a message, where later reads would take
    // leftover bytes for a reply, so the connection is given up.
    lost();
    return std::nullopt;
  }

 private:
  const Screen* screen_ = nullptr;
};

}  // namespace

bool windowBackendBuilt() {
  return true;
}

std::unique_ptr<Screen> openReadableWindow(Console& console) {
  auto window = std::make_unique<ReadableConnection>();
  if (!window->opened()) return nullptr;
  ReadableConnection* connection = window.get();
  // The shell takes over the connection here, so the bare pointer is taken beforehand. Registering
  // waits for the screen, whose address is the map's key.
  auto screen = std::make_unique<WindowShell>(console, std::move(window));
  connection->shownBy(screen.get());
  return screen;
}

std::optional<WindowPixels> windowPixels(const Screen& screen) {
  const auto found = readableWindows.find(&screen);
  if (found == readableWindows.end()) return std::nullopt;
  return found->second->pixels();
}
