/*
 * Keeps one set of page buffers, built on the first call and shared by every caller.
 */
#include "drv2k/page/page_memory.h"

PageMemory& ReusedPageMemory() {
  static PageMemory memory;
  return memory;
}
