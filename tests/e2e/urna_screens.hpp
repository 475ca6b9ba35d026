// The screens of the sampling program as its real binary writes them, byte for byte, for
// the end-to-end tests to compare with.
#pragma once

#include <string>

#include "common/console/escapes.hpp"
#include "tests/support/program_texts.hpp"

namespace screens {

inline const std::string kClear = esc::kClearScreen;

inline const std::string kMenu = kClear + texts::kUrnaMenu;

inline const std::string kFarewell = kClear + texts::kUrnaFarewell;

// The space after 500 is part of the expected bytes.
inline const std::string kAskN = kClear +
                                 "\n\n\tInserisci N (il numero di dati nella popolazione)"
                                 "\n\tNB: 3<N<500 \n\tN: ";

inline const std::string kAskValues = kClear +
                                      "\n\n\tInserisci n (il valore dei dati della popolazione)"
                                      "\n\tNB: devono essere tutti valori diversi ";

// The upper bound goes in as given: "10" yields "NB: 2<n<10".
inline std::string askSampleSize(const std::string& m) {
  return kClear + "\n\n\tInserisci n (la dimensione dei campioni)\n\tNB: 2<n<" + m + "\n\tn: ";
}

// No kClear in front: this text adds to the screen already shown.
inline const std::string kRefuseGraph = "\n\n\tDEVI PRIMA CALCOLARE LE FREQUENZE !!!";

}  // namespace screens
