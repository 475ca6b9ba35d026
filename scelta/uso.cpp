// The decision program's help: its one-line summary and its menu.
#include "scelta/uso.hpp"

// Gives the help as one constant: name, summary and menu text. Adjacent literals join into a
// single string, so each line carries its own newline. The risk rule it states, with expected
// value 10 and level 2, admits deviations up to 5.
const Usage kUsoScelta{
    "scelta",
    "la migliore tra più alternative con esiti incerti, secondo tre criteri",
    "  1  inserisci gli eventi (da 2 a 50) con le loro probabilità, che devono\n"
    "     sommare esattamente a 1, e le alternative (da 2 a 50) con il valore\n"
    "     di ciascuna per ogni evento; ne mostra valore atteso e scarto\n"
    "  2  problema di massimo: i valori sono guadagni, da rendere grandi\n"
    "  3  problema di minimo: i valori sono costi, da rendere piccoli\n"
    "  4  esci\n"
    "Le scelte 2 e 3 chiedono un livello massimo di rischio (maggiore di 0) e\n"
    "indicano l'alternativa migliore per valore atteso, per valore atteso tra\n"
    "quelle con lo scarto non oltre il valore atteso diviso per il livello, e\n"
    "per il caso peggiore.\n",
};
