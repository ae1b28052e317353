// The paper-size table that both plug-ins describe paper by, and the render
// plug-in's rules that turn a page's paper into an index of it.
#pragma once

#include <array>

#include "platform/gdi/devmode.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// One paper: its index, DMPAPER code, width and length in 0.1 mm.
struct PAPERINFO {
  SHORT index;
  SHORT dmPaper;
  SHORT width;
  SHORT length;
};

constexpr int MAX_PAPERSIZE = 46;
constexpr int V_A5H = 17;  // A5 landscape
constexpr int V_USE = 45;  // the custom size that stands for "no match"
// Entries filled with the printer's user forms at run time.
constexpr int USERFORM_FIRST = 27;
constexpr int USERFORM_TABLE_COUNT = 18;

// Process-wide; entries USERFORM_FIRST and on change as user forms are read.
extern std::array<PAPERINFO, MAX_PAPERSIZE> PaperTable;
// Puts the user-form entries back to their placeholders; for tests.
void ResetPaperTable();

BOOL IsOversizePaper(int index);

// The index of the first entry with the code; when no entry has it, the
// size rules decide from the public DEVMODE of the surface's device.
int GetPaperSizeDM2Index(SURFOBJ* pso, SHORT dmPaper);
// The size rules; some of them also set the public dmPaperSize.
int ChangedPaperSize(SURFOBJ* pso);
int ChangedPaperSize(DEVMODEW& publicDM);
