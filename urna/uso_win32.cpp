// Where the graph opens on Windows, as urna's help tells it: the system's own window, or the
// console where no window can open.
#include "urna/uso.hpp"

constinit const std::string_view kDoveSiApreIlGrafico =
    "Il grafico si apre in una finestra di Windows intitolata \"urna\", grande\n"
    "quanto lo schermo permette; dove la finestra non si può aprire è disegnato\n"
    "nella console. Un tasto, nella finestra o nella console, o la chiusura\n"
    "della finestra riporta al menu.\n";
