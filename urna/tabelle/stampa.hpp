// The printing of a frequency table's rows, as choices 2 and 3 list them.
#pragma once

#include <cstdint>

#include "common/console/console.hpp"
#include "urna/tabelle/frequenze.hpp"

namespace campioni {

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
