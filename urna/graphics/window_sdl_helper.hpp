// The helper process that holds the SDL window: it loads SDL, opens the window, shows each
// canvas the program sends and tells the program of keys, until told to quit.
#pragma once

// Runs the helper on its end of the channel; the result is its exit status.
int runWindowHelper(int channel);
