// How much memory print-document can still have: its own limits (the
// address space and data size a process may map) and what the machine
// has available.
#pragma once

#include <cstddef>

// Whether bytes more can be mapped now, asked as one mapping and let go.
bool AddressSpaceFree(size_t bytes);

// Whether the machine has bytes of memory available twice over, so that a
// print never takes more than half of what the machine has free. True when
// the machine does not say.
bool MachineMemoryFree(size_t bytes);
