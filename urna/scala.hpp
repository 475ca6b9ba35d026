// The scale of one axis of the graph of choice 4: the layout's own scale whenever it puts every
// point on the screen, otherwise the one that brings the furthest point to the edge of its room.
#pragma once

#include <array>
#include <span>

// One axis as a layout draws it: a value's position along it is one screen coordinate.
struct Asse {
  int zero;      // the pixel of the value 0
  int verso;     // 1 when the pixel grows with the value, -1 when it shrinks (upward)
  int max;       // the largest pixel of the screen along the axis
  int avanti;    // the room for positive values: pixels from zero to the edge of their area
  int indietro;  // the same for negative values
};

// Pixels per unit as the ratio pixel / unita. A value is scaled by one multiplication and one
// division, so the value unita lands exactly pixel pixels from zero.
struct Scala {
  double pixel;
  double unita = 1;
};

// The pixel of a value, truncated toward zero. Positions far off the screen, those of values
// that are not finite numbers included, all land on some pixel off it.
int pixelSu(const Asse& asse, Scala scala, float valore);

// The scale of column `colonna` of the rows: `passo` pixels per unit when every row lands on
// the screen with it; otherwise, and when `passo` is 0 (every row on the axis itself), the
// largest scale that keeps every finite value within its room, the furthest exactly at its
// edge. A column with no finite value off zero keeps `passo`.
Scala scalaAsse(const Asse& asse, float passo, std::span<const std::array<float, 2>> righe,
                int colonna);
