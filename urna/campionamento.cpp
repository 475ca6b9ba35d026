// Choices 2 and 3 of the sampling program: every sample with and without replacement.
#include "urna.hpp"

void bernoulli(Console&, Urna&) {}
void blocco(Console&, Urna&) {}
