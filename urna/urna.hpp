// The sampling program: the data of a run and the steps of its menu.
// The whole program is runUrna; main only hands it the console.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/console/console.hpp"
#include "common/console/drawing_console.hpp"
#include "common/results/results_sink.hpp"
#include "urna/graphics/screen.hpp"
#include "urna/tabelle/frequenze.hpp"

// All data of one run of the program, alive from start to end.
struct Urna {
  std::array<float, 500> pop{};  // the population; the first m are distinct and ascending
  int16_t m = 0;                 // N, the population size
  int16_t n = 0;                 // the sample size
  float uM = 0;                  // mu, the population mean ("u" for the Greek letter)
  float vM = 0;                  // the population variance, divisor N
  int16_t ins = 0;               // 0 nothing entered, 1 population entered, 2 tables built

  // The last sampling (choice 2 or 3).
  int32_t comb = 0;        // the number of samples, up to 16777216
  std::vector<float> vet;  // the current sample, n values
  float media = 0;         // the mean of the current sample
  // One mean and one variance per sample, in enumeration order. Held for up to 900
  // samples; larger runs count the samples into the tables as they are enumerated.
  std::vector<float> medie;
  std::vector<float> var;  // choice 2 only
  float MdM = 0;           // "Media delle Medie": the mean of the sample means
  float VdM = 0;           // the variance of the sample means
  float MdS = 0;           // the mean of the sample variances (choice 2 only)

  // Frequency tables: rows of (value, frequency), distinct values in ascending order.
  // They grow with the number of samples, which may go far beyond 900.
  // Every row of a table is in use: its row count is its size, never held apart.
  Tabella matrix;                                                      // the sample means
  Tabella matrix2;                                                     // the sample variances
  int32_t num() const { return static_cast<int32_t>(matrix.size()); }  // rows of matrix
  int32_t num2() const { return static_cast<int32_t>(matrix2.size()); }
};

// The menu loop until the user leaves or the input ends (output that cannot be written
// ends it too); then the console is closed and the exit status returned. The graph is drawn
// on the screens that openScreen gives, and the results go to `results` beside the dialogue
// (none: no record).
int runUrna(DrawingConsole& console, const ScreenOpener& openScreen,
            ResultsSink* results = nullptr);

// Choice 1: population entry.
int16_t insM(Console& console);
float insval(Console& console, int16_t gamma, const float* pop);
// "Controllo inserimento", the check of an entry: 1 when dato is one of the first gamma
// values of pop2, else 0. The frequency tables use it as their membership test too.
int16_t ctrlINS(int16_t gamma, const float* pop2, float dato);
int16_t insN(Console& console, int16_t m);
void ordina(float* pop2, int16_t m);
// The results go to `results` beside the dialogue (none: no record), here and in the choices
// below.
void inserisci(Console& console, Urna& urna, ResultsSink* results = nullptr);
// The population as choice 1 lists it, with its mean and variance: choices 2 and 3 print the
// same block above their results.
std::string testoPopolazione(const Urna& urna);

// Choices 2 (with replacement, "bernoulliano") and 3 (without, "in blocco"), run once the
// menu has checked the state.
void bernoulli(Console& console, Urna& urna, ResultsSink* results = nullptr);
void blocco(Console& console, Urna& urna, ResultsSink* results = nullptr);

// Choice 2's step to the next sample with replacement (odometer order over the ranks).
float assegnaVal(const float* vet, int16_t pos, const float* pop, int16_t N);
void funz(float* vet, const float* pop, int16_t n, float& media, int16_t N);
// Choice 3's step to the next sample without replacement (lexicographic order of ranks).
void assegnaValB(float* vet, int16_t pos, const float* pop, int16_t N, int16_t fine);
// funzB is funz for sampling "in Blocco", without replacement.
void funzB(float* vet, const float* pop, int16_t n, float& media, int16_t N);

// Choice 4: the distribution of the sample means on the screen that the opener gives.
void grafico(DrawingConsole& console, Urna& urna, const ScreenOpener& openScreen);

// Choice 4: "put assi" draws the axes of the graph, the vertical one in the middle (i 0) or
// at the left.
void putassi(Screen& screen, int16_t i);
