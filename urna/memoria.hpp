// The one request the sampling program makes of the system's memory: large pages for the
// storage of a big table, so that touching it first costs few page faults.
#pragma once

#include <cstddef>

// Asks that the pages wholly inside [inizio, inizio + byte) be large ones where the system
// offers them; changes nothing that the program can see.
void pagineGrandi(void* inizio, size_t byte);
