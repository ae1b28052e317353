// The all-white JBIG pages that the network build keeps for the manual-duplex
// blank page, one per page width it prints.
#pragma once

#include <cstddef>
#include <span>

#include "platform/win/types.h"

struct StoredBlankPage {
  USHORT lastWidth;  // the width of the document's last page that selects it
  std::span<const BYTE> image;
};

// The network build's pages, by the last page widths 2464 ... 5088. An array
// of known size, so that a build's table can hold it before any code runs.
inline constexpr size_t kStoredBlankPageCount = 8;
extern const StoredBlankPage kNetworkBlankPages[kStoredBlankPageCount];
