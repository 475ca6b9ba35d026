// Choice 4 of the sampling program: the distribution of the sample means on a graphics screen.
#include "urna.hpp"

void grafico(Console&, Urna&) {}
