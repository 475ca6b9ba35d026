// What the window does with each of its events: the graph ends on a key or when the window
// is closed; a key that only starts a shortcut (Shift, Ctrl, Alt, AltGr, the logo key) does not.
#pragma once

union SDL_Event;

enum class WindowEvent { Ignored, EndsTheGraph, NeedsPainting };

WindowEvent judgeWindowEvent(const SDL_Event& event);
