// The table of a list short enough to hold whole, for lists with more distinct values than a
// count on the fly holds: its values, radix-sorted at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "urna/tabelle/chiavi.hpp"
#include "urna/tabelle/conteggio.hpp"
#include "urna/tabelle/frequenze.hpp"

namespace campioni {

// Like every builder, it takes the values of a count given up, then the rest of the list
// (`prendi`), and gives the ascending table, the same as MF and ordinaMat make of the list
// (`chiudi`), giving its storage back.
struct Elenco {
  std::unique_ptr<uint32_t[]> lista;    // the values' keys
  size_t valori = 0;                    // the values in the list
  size_t posti = 0;                     // the values it has room for
  PrimoZero zero = PrimoZero::nessuno;  // the sign its row of zero shows
};
void prendi(Elenco& e, const Conteggio& conteggio);
void prendi(Elenco& e, const float* v, size_t len);
void chiudi(Elenco& e, Tabella& rows);

}  // namespace campioni
