// What the sampling program tells about itself on its command line.
#pragma once

#include "arguments.hpp"

extern const Usage kUsoUrna;
