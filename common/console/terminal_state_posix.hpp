// The record of what the program has changed on a POSIX terminal, the termios mode of key
// waits and the screen state of a drawing, and the signal handling that undoes it.
#pragma once

#include <string_view>

namespace terminal_state {

// While anything is recorded, SIGINT, SIGTERM, SIGHUP and SIGQUIT undo all of it before
// ending the process as they would have anyway, and so does the exit hook; Ctrl-Z undoes it
// before the stop, and a resumed process gets it all back. Signals the process was started
// to ignore stay ignored.

// Puts the terminal on the descriptor into the key-wait mode (no line editing, no echo),
// to be given back by leaveKeyWait. False when it is no terminal and nothing was changed.
bool enterKeyWait(int fd);
void leaveKeyWait();

// The bytes that undo the screen state on the descriptor, and put it back on resumption;
// both empty when nothing is switched on. Longer texts than a screen state needs are cut.
void recordScreen(int fd, std::string_view undo, std::string_view redo);

// Becomes readable when the terminal came back from a stop or changed size while a screen
// state is recorded; -1 until one has been. takeRedraw tells whether it did, and empties it.
int redrawDescriptor();
bool takeRedraw();

}  // namespace terminal_state
