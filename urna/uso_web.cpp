// Where the graph opens in the page, as urna's help tells it: over the page itself, which is
// never a window of SDL2's.
#include "urna/uso.hpp"

constinit const std::string_view kDoveSiApreIlGrafico =
    "Il grafico copre la pagina, grande quanto la pagina permette; un tasto o un\n"
    "clic riporta al menu.\n";
