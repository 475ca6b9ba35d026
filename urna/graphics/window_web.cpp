// The graphics screen in the browser: the canvas, coloured by the palette, handed to the page,
// which shows it by whole pixels on an HTML canvas. A key in the page or a click on it reaches
// the program as a key press of the console, so the console's key wait ends the graph.
#include <emscripten.h>

#include <vector>

#include "urna/graphics/memory_screen.hpp"
#include "urna/graphics/palette.hpp"
#include "urna/graphics/window_screen.hpp"

// The host's side (web/worker.js lists what a host gives): whether it can show a picture,
// show one (red, green, blue and opacity per pixel, row by row), and put it away.
EM_JS(int, webCanShowGraph, (), { return Module.host && Module.host.showGraph ? 1 : 0; });
EM_JS(void, webShowGraph, (const unsigned char* rgba, int width, int height),
      { Module.host.showGraph(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, webCloseGraph, (), { Module.host.closeGraph(); });

namespace {

class PageScreen final : public MemoryScreen {
 public:
  using MemoryScreen::MemoryScreen;
  ~PageScreen() override { closegraph(); }

  bool waitKey() override {
    constexpr size_t kPixels = size_t{Canvas::kWidth} * Canvas::kHeight;
    std::vector<unsigned char> rgba(kPixels * 4);
    const uint8_t* colours = canvas().data();  // row by row, each a colour number below 16
    for (size_t i = 0; i < kPixels; ++i) {
      const colour::Channels& rgb = colour::kChannels[colours[i]];
      rgba[4 * i] = rgb.red;
      rgba[4 * i + 1] = rgb.green;
      rgba[4 * i + 2] = rgb.blue;
      rgba[4 * i + 3] = 0xFF;
    }
    webShowGraph(rgba.data(), Canvas::kWidth, Canvas::kHeight);
    shown_ = true;
    return MemoryScreen::waitKey();
  }

  void closegraph() override {
    if (shown_) webCloseGraph();
    shown_ = false;
  }

 private:
  bool shown_ = false;
};

}  // namespace

constinit const std::string_view kWhereTheGraphOpens =
    "Il grafico copre la pagina, grande quanto la pagina permette; un tasto o un\n"
    "clic riporta al menu.\n";

// Null when the host has no page to show the picture on (a piped run under node).
std::unique_ptr<Screen> openWindowScreen(DrawingConsole& console) {
  if (webCanShowGraph() == 0) return nullptr;
  return std::make_unique<PageScreen>(console);
}
