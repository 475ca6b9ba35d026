// Which of the window's events end the graph: keys but not a modifier pressed alone, never a
// key's release, and closing the window; a window uncovered or resized is painted again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/case_names.hpp"
#include "urna/graphics/window_sdl_events.hpp"

namespace {

// The event is stored ready-made, so the cases run without opening a window or starting SDL.
struct EventCase {
  const char* name;
  SDL_Event event;
  WindowEvent expected;
};

// Names the case in GoogleTest's messages, as SDL_Event is a union with no readable form of its
// own.
void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds a key event whose state agrees with its type. SDL_Event is a union whose members all
// begin with the type, so both assignments write the same field. Only the scancode identifies the
// key; keysym.sym is not filled in, so these cases suit a judgement made by scancode.
SDL_Event key(Uint32 type, SDL_Scancode code) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = code;
  return event;
}

// SDL sends all window changes under the one type SDL_WINDOWEVENT and tells them apart by this
// second field, which is a Uint8, hence the cast.
SDL_Event window(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

// For events that the type alone has to settle, with no other field filled in.
SDL_Event ofType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

class WindowEvents : public testing::TestWithParam<EventCase> {};

// Each case judges one event by itself, with no events before it.
TEST_P(WindowEvents, AreJudged) {
  EXPECT_EQ(judgeWindowEvent(GetParam().event), GetParam().expected);
}

using enum WindowEvent;
// Modifiers are tried on both sides, since left and right have separate scancodes; AltGr arrives
// as the right Alt. One typed letter can bring a key press, a text input and a release, and only
// the press may end the graph. SDL_WINDOWEVENT_SIZE_CHANGED follows a change of size made by the
// user or by the program. A new kind of event needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    Events, WindowEvents,
    testing::Values(EventCase{"Letter", key(SDL_KEYDOWN, SDL_SCANCODE_A), EndsTheGraph},
                    EventCase{"Space", key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), EndsTheGraph},
                    EventCase{"Escape", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), EndsTheGraph},
                    EventCase{"Tab", key(SDL_KEYDOWN, SDL_SCANCODE_TAB), EndsTheGraph},
                    EventCase{"LeftShift", key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), Ignored},
                    EventCase{"RightShift", key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT), Ignored},
                    EventCase{"LeftCtrl", key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL), Ignored},
                    EventCase{"RightCtrl", key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL), Ignored},
                    EventCase{"LeftAlt", key(SDL_KEYDOWN, SDL_SCANCODE_LALT), Ignored},
                    EventCase{"AltGr", key(SDL_KEYDOWN, SDL_SCANCODE_RALT), Ignored},
                    EventCase{"ModeSwitch", key(SDL_KEYDOWN, SDL_SCANCODE_MODE), Ignored},
                    EventCase{"LogoKey", key(SDL_KEYDOWN, SDL_SCANCODE_LGUI), Ignored},
                    EventCase{"LetterReleased", key(SDL_KEYUP, SDL_SCANCODE_A), Ignored},
                    EventCase{"ShiftReleased", key(SDL_KEYUP, SDL_SCANCODE_LSHIFT), Ignored},
                    EventCase{"Typed", ofType(SDL_TEXTINPUT), Ignored},
                    EventCase{"Click", ofType(SDL_MOUSEBUTTONDOWN), Ignored},
                    EventCase{"Closed", window(SDL_WINDOWEVENT_CLOSE), EndsTheGraph},
                    EventCase{"Quit", ofType(SDL_QUIT), EndsTheGraph},
                    EventCase{"Uncovered", window(SDL_WINDOWEVENT_EXPOSED), NeedsPainting},
                    EventCase{"Resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), NeedsPainting},
                    EventCase{"FocusLost", window(SDL_WINDOWEVENT_FOCUS_LOST), Ignored}),
    CaseName());

}  // namespace
