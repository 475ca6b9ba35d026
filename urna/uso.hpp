// What the sampling program tells about itself on its command line.
#pragma once

#include "common/program/arguments.hpp"

extern const Usage kUsoUrna;
