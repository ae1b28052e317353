// Maps between the paper table, the DMPAPER codes and the positions of the
// paper, source and media lists of the property sheet. A selection is a
// position in a list, an index a paper-table index, a code a DMPAPER code.
#pragma once

#include <optional>

#include "platform/win/types.h"

// The index of a code the table or its alias list knows; nothing for
// another code.
std::optional<int> KnownPaperDM2Index(SHORT code);
// The same, with index 0 (A4) for an unknown code.
int PaperDM2Index(SHORT code);
int PaperIndex2Sel(int index);
int PaperSel2Index(int selection);
int PaperDM2Sel(SHORT code);
SHORT PaperIndex2DM(int index);
SHORT PaperSel2DM(int selection);
int PaperSource2Sel(SHORT source);
SHORT MediaSel2Type(int selection);

// The zoom in percent that fits paper `from` onto paper `to`; 100 when
// either paper has no size.
int GetZoomRatio(SHORT from, SHORT to);
