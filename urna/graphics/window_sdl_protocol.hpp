// What the program and the helper process that holds its SDL window say to each other over
// their socket: one byte naming the message, then its data.
#pragma once

#include <cstddef>

#include "urna/graphics/canvas.hpp"

namespace message {
inline constexpr char kOpened = 'O';    // helper: the window is there
inline constexpr char kFailed = 'F';    // helper: no window
inline constexpr char kShow = 'S';      // program: show this canvas (one colour number a pixel)
inline constexpr char kAnswered = 'K';  // helper: a key in the window, or the window closed
inline constexpr char kQuit = 'Q';      // program: close the window and end
}  // namespace message

// The data of kShow.
inline constexpr size_t kCanvasBytes = size_t{Canvas::kWidth} * Canvas::kHeight;

// Whole sends and receives: false when the other side has gone.
bool sendAll(int channel, const void* data, size_t size);
bool receiveAll(int channel, void* data, size_t size);

template <typename Value>
bool sendValue(int channel, const Value& value) {
  return sendAll(channel, &value, sizeof value);
}
template <typename Value>
bool receiveValue(int channel, Value& value) {
  return receiveAll(channel, &value, sizeof value);
}

// Whether a byte can be read within the given time (0: now).
bool readable(int channel, int milliseconds);
