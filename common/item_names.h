// The names of the option values and paper sizes that the property-sheet
// items and the user-size page show, read once per process from the
// configured language's text file.
#pragma once

#include <array>

#include "common/text_files.h"
#include "platform/win/types.h"

constexpr int ITEM_NAME_UNITS = 16;
constexpr int PAPER_NAME_UNITS = 33;
constexpr int ROTATE_NAME_COUNT = 3;
constexpr int IMAGE_PROCESSING_NAME_COUNT = 6;
constexpr int PAPER_NAME_COUNT = 48;

template <int Count, int Units>
using NameTable = std::array<std::array<WCHAR, Units>, Count>;

// Slots 0 and 1: the two states of the 180-degree rotation item.
extern NameTable<ROTATE_NAME_COUNT, ITEM_NAME_UNITS> g_RotateNames;
extern NameTable<IMAGE_PROCESSING_NAME_COUNT, ITEM_NAME_UNITS> g_ImageProcessingNames;
// Short paper names by paper-table slot.
extern NameTable<PAPER_NAME_COUNT, PAPER_NAME_UNITS> g_PaperShortNames;

// Rebuilds the text-file path for the language now configured; fills the
// tables on the first call of the process only.
void GetItemValues(const SharedBuildTable& names);
// Puts the built-in names back and forgets that they were loaded; for tests.
void ResetItemNames();
