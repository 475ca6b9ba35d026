// What the sampling program asks of the system's memory: large pages for the storage of a
// big table, so that touching it first costs few page faults, and pieces of storage that go
// back to the system the moment they are given back.
#pragma once

#include <cstddef>

// Asks that the pages wholly inside [inizio, inizio + byte) be large ones where the system
// offers them; changes nothing that the program can see.
void pagineGrandi(void* inizio, size_t byte);

// `byte` bytes of storage mapped for the program alone; throws std::bad_alloc when refused.
void* prendiPagine(size_t byte);
// Gives back storage from prendiPagine, of the same size, to the system.
void rendiPagine(void* inizio, size_t byte);
