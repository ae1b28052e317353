// The banded page assembly's page-sized buffers, kept from page to page of
// the process: each page takes the memory the previous page used, rather
// than fresh memory that the system hands out zeroed, and clears only what
// it does not overwrite. The process holds them for one page at a time (one
// job at a time per process), at most two pages and the JBIG bytes.
#pragma once

#include <vector>

#include "platform/win/types.h"

struct PageMemory {
  std::vector<BYTE> page;    // the page's rows, as read from its bitmap file
  std::vector<BYTE> zoomed;  // the zoom's destination
  std::vector<BYTE> jbig;    // the page's JBIG bytes, as read back from its file
};

PageMemory& ReusedPageMemory();
