// The record a run gives its host when no folder was asked for: in the page, the worker's
// (web/worker.js); natively and under hosts without the record's calls, none.
#pragma once

#include <memory>

#include "common/results/results_sink.hpp"

// Empty when the host takes no record: the program then does no work for one.
std::unique_ptr<ResultsSink> openHostResults();
