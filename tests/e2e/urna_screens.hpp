// The screens of the sampling program as its real binary writes them, byte for byte, for
// the end-to-end tests to compare with.
#pragma once

#include <string>

namespace screens {

// Cursor home, then erase the whole display. The screens that start with it copy it while they are
// initialised, so it must stay defined above them.
inline const std::string kClear = "\x1b[H\x1b[2J";

// Line breaks are bare line feeds; a terminal shows each as "\r\n", so output read from one is
// compared only after converting this text.
inline const std::string kMenu = kClear +
                                 "\n\n\tCAMPIONAMENTO BERNOULLIANO\n\n\tPROGRAMMA DI PERASSI & "
                                 "BERTOCCI\n\n\n\n\t1.inserisci i valori"
                                 "\n\t2.Campionamento bernulliano\n\t3.Campionamento in blocco"
                                 "\n\t4.visualizza il grafico\n\t5.esci\n\tscelta: ";

inline const std::string kFarewell = kClear + "\n\n\n\n\n\t\tARRIVEDERCI E GRAZIE !!!";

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
