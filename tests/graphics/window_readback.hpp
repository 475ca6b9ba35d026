// The window screen of a POSIX build opened so that a test can read back what it shows. The
// program's own window has no way to be read back: a test opens this one instead.
#pragma once

#include <memory>
#include <optional>

#include "console.hpp"
#include "screen.hpp"
#include "window_pixels.hpp"

// Whether this build has a window screen at all.
bool windowBackendBuilt();

// The window screen, null when none opens; its helper also answers read-back requests.
std::unique_ptr<Screen> openReadableWindow(Console& console);

// What the window of a screen from openReadableWindow shows; nullopt when the screen is no
// such window or its window is closed. Changes nothing that is shown.
std::optional<WindowPixels> windowPixels(const Screen& screen);
