// The graphics screen that only draws in memory: the reference picture that the window and
// the terminal show, and what the tests look at. Its key wait is the console's.
#pragma once

#include "urna/graphics/canvas.hpp"
#include "urna/graphics/screen.hpp"

class MemoryScreen : public Screen {
 public:
  // What initgraph reports: the one driver and mode there are.
  static constexpr int16_t kDriver = 1;
  static constexpr int16_t kMode = 0;

  explicit MemoryScreen(DrawingConsole& console) : console_(console) {}

  void initgraph(int16_t& driver, int16_t& mode) override;
  int getmaxx() const override { return Canvas::kWidth - 1; }
  int getmaxy() const override { return Canvas::kHeight - 1; }
  void line(int x1, int y1, int x2, int y2) override;
  void outtextxy(int x, int y, std::string_view text) override;
  void putpixel(int x, int y, int colour) override;
  void closegraph() override {}
  bool waitKey() override { return console_.waitKey(); }

  const Canvas& canvas() const { return canvas_; }

 protected:
  DrawingConsole& console() const { return console_; }

 private:
  DrawingConsole& console_;
  Canvas canvas_;
  int colour_ = 15;
};
