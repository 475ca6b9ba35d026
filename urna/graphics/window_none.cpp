// The window screen of a build without a window system: it never opens.
// The terminal and the in-memory screen do all the drawing.
#include "urna/graphics/window_screen.hpp"

// What a Linux build with SDL2's window tells (window_sdl_program.cpp): the same sources
// built where SDL2's headers are missing read the same.
constinit const std::string_view kWhereTheGraphOpens =
    "Il grafico si apre in una finestra intitolata \"urna\" se la sessione ha\n"
    "uno schermo grafico (su Linux serve la libreria SDL2), altrimenti nel\n"
    "terminale; un tasto, nella finestra o nel terminale, o la chiusura della\n"
    "finestra riporta al menu.\n";

std::unique_ptr<Screen> openWindowScreen(DrawingConsole&) {
  return nullptr;
}
