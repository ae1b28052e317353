// Option items of the common property sheet as the plug-in builds them:
// every block comes zero-filled from the heap that Unidrv hands over, and
// the property-sheet system owns it from then on.
#pragma once

#include "platform/unidrv/oemui.h"

// Zero-fills the items and sets each one's cbSize; answers the count.
DWORD InitOptItems(POPTITEM items, DWORD count);
// An option type of `count` values, each with its cbSize set; null when a
// block cannot be had.
POPTTYPE CreateOptType(HANDLE heap, WORD count);
// An OIEXT with its cbSize set and everything else 0; null without a block.
POIEXT CreateOIExt(HANDLE heap);
// Gives the item an OIEXT (when it has none) naming the help file, and the
// help index; FALSE when no block can be had.
BOOL AddCustomUIHelp_W3(HANDLE hPrinter, HANDLE heap, HANDLE hModule, POPTITEM item, DWORD helpIndex);

// System directory + "\" + FN_DRV_HLP of the text file: the help file the
// items and pages name. Process-wide; rebuilt by BuildHelpPath.
extern WCHAR g_HelpPath[MAX_PATH];
void BuildHelpPath();
