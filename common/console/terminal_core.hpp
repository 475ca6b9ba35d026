// The process console on every platform: words split from the input, output buffered and
// turned into the terminal's character set, the progress bar (progress_bar.hpp) kept apart
// from the text, key waits and screen states.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "common/console/drawing_console.hpp"
#include "common/console/terminal_backend.hpp"

// The console over a platform's back end. Output is flushed before every read and key wait.
// A key wait first takes the lines typed ahead into the words, then reads one key press
// whole, so it never eats a word and no rest of a key is left for the next word.
// The progress bar's delays go by `clock`.
using ConsoleClock = std::function<std::chrono::steady_clock::time_point()>;
std::unique_ptr<DrawingConsole> consoleOver(std::unique_ptr<TerminalBackend> backend,
                                            ConsoleClock clock = std::chrono::steady_clock::now);
