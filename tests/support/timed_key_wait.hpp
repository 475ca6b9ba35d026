// A key wait with a time limit, for the tests of the real console: the programs' own key
// wait over slices, answered by the clock when no key comes in time.
#pragma once

#include <chrono>

#include "common/console/drawing_console.hpp"

enum class KeyWait { Pressed, TimedOut, Ended };

inline KeyWait waitKeyFor(DrawingConsole& console, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  bool timedOut = false;
  const bool pressed = console.waitKeyOr(
      [&] { return timedOut = std::chrono::steady_clock::now() >= deadline; }, 10);
  if (!pressed) return KeyWait::Ended;
  return timedOut ? KeyWait::TimedOut : KeyWait::Pressed;
}
