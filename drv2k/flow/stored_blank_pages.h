// An all-white JBIG page that a build keeps for the manual-duplex blank page
// of one page width, sent as it is stored.
#pragma once

#include <span>

#include "platform/win/types.h"

struct StoredBlankPage {
  USHORT lastWidth;  // the width of the document's last page that selects it
  std::span<const BYTE> image;
};
