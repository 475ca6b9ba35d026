// The sampling program: the data of a run and the steps of its menu.
// The whole program is runUrna; main only hands it the console.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console.hpp"
#include "screen.hpp"

// All data of one run of the program, alive from start to end.
struct Urna {
  std::array<float, 500> pop{};  // the population; the first m are distinct and ascending
  int16_t m = 0;                 // N, the population size
  int16_t n = 0;                 // the sample size
  float uM = 0;                  // the population mean
  float vM = 0;                  // the population variance, divisor N
  int16_t ins = 0;               // 0 nothing entered, 1 population entered, 2 tables built

  // Frequency tables: rows of (value, frequency), distinct values in ascending order.
  // They grow with the number of samples, which may go far beyond 900.
  std::vector<std::array<float, 2>> matrix;   // the sample means
  int32_t num = 0;                            // rows of matrix in use
  std::vector<std::array<float, 2>> matrix2;  // the sample variances
  int32_t num2 = 0;                           // rows of matrix2 in use
};

// The menu loop; returns the exit status when the user leaves or the input ends.
int runUrna(Console& console);
// The same, drawing the graph on the screens that openScreen gives; the first form has no
// graphics screen.
int runUrna(Console& console, const ScreenOpener& openScreen);

// Choice 1: population entry.
int16_t insM(Console& console);
float insval(Console& console, int16_t gamma, const float* pop);
int16_t ctrlINS(int16_t gamma, const float* pop2, float dato);
int16_t insN(Console& console, int16_t m);
void ordina(float* pop2, int16_t m);
void inserisci(Console& console, Urna& urna);

// Choices 2, 3 and 4, run once the menu has checked the state.
void bernoulli(Console& console, Urna& urna);
void blocco(Console& console, Urna& urna);
void grafico(Console& console, Urna& urna, const ScreenOpener& openScreen);

// Choice 4: the axes of the graph, vertical axis in the middle (i 0) or at the left.
void putassi(Screen& screen, int16_t i);
