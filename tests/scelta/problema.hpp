// What the decision program's tests share: a problem entered as choice 1 enters it, from the
// words typed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scelta/scelta.hpp"
#include "tests/support/scripted_console.hpp"

// The problem typed at choice 1: the events, their probabilities, the alternatives and the
// payoffs event by event; every word is taken.
inline Scelta problem(const std::string& words) {
  ScriptedConsole console(words);
  Scelta scelta;
  inserisci(console, scelta);
  EXPECT_EQ(console.wordsLeft(), 0u);
  return scelta;
}
