// The table of a list too long to hold whole, built by key prefixes in two passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "urna/tabelle/chiavi.hpp"
#include "urna/tabelle/conteggio.hpp"
#include "urna/tabelle/frequenze.hpp"

namespace campioni {

// The first pass (`prendi`, after the values of a count given up, as in Elenco) counts the
// values of each 16-bit prefix of their keys, the second (`distribuisci`, over the same
// values in the same order) puts each value's low 16 bits in its prefix's group, and each
// group is then counted on its own, in the order of the prefixes, straight into rows
// (`chiudi`). What is held is 2 bytes a value and the rows, in pieces of 256 KiB: a piece of
// values read goes on to take rows, and the finished table gives each piece of rows back as
// it leaves it.
struct RestituisciPezzo {
  void operator()(void* pezzo) const;
};
using Pezzo = std::unique_ptr<void, RestituisciPezzo>;
struct Costruttore {
  std::vector<uint32_t> gruppi;  // values per prefix; in the second pass, where the next goes
  std::vector<uint32_t> inizio;  // where each prefix's group starts, once they are laid out
  std::vector<Pezzo> resti;      // the values' low halves, 131,072 to a piece
  PrimoZero zero = PrimoZero::nessuno;  // the sign its row of zero shows
};
void prendi(Costruttore& c, const Conteggio& conteggio);
void prendi(Costruttore& c, const float* v, size_t len);
void distribuisci(Costruttore& c, const float* v, size_t len);
void chiudi(Costruttore& c, Tabella& rows);

}  // namespace campioni
