// Where the graph opens on Linux, as urna's help tells it: the same with SDL2's headers or
// without them, since SDL2 is looked for when the program runs.
#include "urna/uso.hpp"

constinit const std::string_view kDoveSiApreIlGrafico =
    "Il grafico si apre in una finestra intitolata \"urna\" se la sessione ha\n"
    "uno schermo grafico (su Linux serve la libreria SDL2), altrimenti nel\n"
    "terminale; un tasto, nella finestra o nel terminale, o la chiusura della\n"
    "finestra riporta al menu.\n";
