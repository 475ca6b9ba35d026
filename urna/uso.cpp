// The sampling program's help: its one-line summary, its menu and where the graph opens, which
// is the one part of the help that differs from platform to platform: the window's back end
// tells it.
#include "urna/uso.hpp"

#include "urna/graphics/window_screen.hpp"

const Usage kUsoUrna{
    "urna",
    "tutti i campioni di una popolazione, con le loro medie e varianze",
    "  1  inserisci la popolazione: N valori distinti (da 3 a 500) e la\n"
    "     dimensione n dei campioni (da 2 a N); ne mostra media e varianza\n"
    "  2  campionamento bernoulliano: gli N^n campioni con ripetizione\n"
    "  3  campionamento in blocco: i C(N, n) campioni senza ripetizione\n"
    "  4  grafico della distribuzione delle medie campionarie\n"
    "  5  esci\n"
    "Le scelte 2 e 3 considerano tutti i campioni, senza elencarli, e mostrano\n"
    "la media e la varianza delle medie campionarie (con ripetizione anche la\n"
    "media delle varianze) e le tabelle di frequenza. I campioni possono essere\n"
    "al massimo 16777216: n è accettato fino a N, ma la scelta 2 rifiuta con\n"
    "TROPPI CAMPIONI se N^n è maggiore, la scelta 3 se lo è C(N, n).\n"
    "\n",
    kWhereTheGraphOpens,
};
