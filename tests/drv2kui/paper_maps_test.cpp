// The maps between the paper table, the DMPAPER codes and the property
// sheet's lists, row by row as they are tabled, and the zoom ratio.
#include "drv2kui/devmode/paper_maps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/paper_table.h"

namespace {

using Rows = std::vector<std::pair<int, int>>;

// Indices without a list row, such as 1, 9 or 25, and those out of range, such as 48 and -1, fall
// back to row 0.
TEST(PaperMaps, IndexToSelection) {
  const Rows rows = {{0, 0},   {2, 1},   {4, 2},   {5, 3},   {6, 4},   {7, 6},   {8, 7},   {10, 8},  {11, 9},
                     {12, 10}, {13, 11}, {14, 12}, {15, 13}, {16, 14}, {17, 15}, {18, 16}, {19, 17}, {20, 18},
                     {21, 19}, {22, 20}, {23, 21}, {24, 22}, {27, 23}, {45, 41}, {47, 43}, {1, 0},   {3, 0},
                     {9, 0},   {25, 0},  {26, 0},  {48, 0},  {-1, 0}};
  for (auto [index, selection] : rows) EXPECT_EQ(PaperIndex2Sel(index), selection) << "index " << index;
}

// A round trip can end elsewhere: index 15 becomes selection 13, which reads back as index 11,
// while index 5 becomes selection 3 and returns to 5.
TEST(PaperMaps, SelectionToIndexIsNotTheInverse) {
  const Rows rows = {{0, 0},   {1, 2},   {2, 4},   {3, 5},   {4, 6},   {5, 0},   {6, 7},   {7, 8},
                     {8, 10},  {9, 11},  {10, 12}, {11, 0},  {12, 0},  {13, 11}, {14, 12}, {15, 13},
                     {16, 14}, {17, 15}, {18, 16}, {19, 0},  {20, 22}, {21, 23}, {22, 24}, {23, 27},
                     {43, 47}, {44, 0},  {-1, 0}};
  for (auto [selection, index] : rows) EXPECT_EQ(PaperSel2Index(selection), index) << "selection " << selection;
}

// Index 0 is both A4 and the answer for an unknown code, so code 5 gives 0; KnownPaperDM2Index
// keeps the two apart by returning no value.
TEST(PaperMaps, CodesToIndicesAndBack) {
  const Rows codeToIndex = {{9, 0},    {256, 12}, {257, 15}, {376, 27}, {393, 44}, {121, 20}, {122, 21},
                            {123, 22}, {124, 23}, {126, 12}, {131, 11}, {132, 24}, {5, 0},    {0, 0}};
  for (auto [code, index] : codeToIndex) EXPECT_EQ(PaperDM2Index(static_cast<SHORT>(code)), index) << code;
  EXPECT_FALSE(KnownPaperDM2Index(5).has_value());

  const Rows indexToCode = {{0, 9}, {11, 360}, {12, 256}, {45, 256}, {126, 256}, {46, 9}, {-1, 9}};
  for (auto [index, code] : indexToCode) EXPECT_EQ(PaperIndex2DM(index), code) << "index " << index;

  // Both agree with going through the index: selection 13 is index 11, code 360; code 257 is index
  // 15, selection 13.
  EXPECT_EQ(PaperSel2DM(13), 360);  // F4
  EXPECT_EQ(PaperDM2Sel(257), 13);  // 32K
}

// Sources other than 4 and 14, here 7 and 15, select 0. Media rows 0 to 3 are 357 plus the row,
// and a row outside them gives 357.
TEST(PaperMaps, SourceAndMediaLists) {
  const Rows sources = {{4, 2}, {14, 1}, {7, 0}, {15, 0}};
  for (auto [source, selection] : sources) EXPECT_EQ(PaperSource2Sel(static_cast<SHORT>(source)), selection);
  const Rows media = {{0, 357}, {1, 358}, {2, 359}, {3, 360}, {4, 357}, {-1, 357}};
  for (auto [selection, type] : media) EXPECT_EQ(MediaSel2Type(selection), type) << "selection " << selection;
}

// A5 to A4 offers 141.4 and 141.9 percent, hence 141.
TEST(PaperMaps, ZoomRatioTakesTheSmallerTruncatedQuotient) {
  EXPECT_EQ(GetZoomRatio(9, 11), 70);    // A4 to A5
  EXPECT_EQ(GetZoomRatio(11, 9), 141);   // A5 to A4
  EXPECT_EQ(GetZoomRatio(9, 1), 94);     // A4 to Letter: min(2794*100/2970, 2159*100/2100)
  // A user form too small to have a size.
  PaperTable[USERFORM_FIRST].width = 0;
  EXPECT_EQ(GetZoomRatio(376, 9), 100);
  // The table is shared, so the zeroed width must not reach the next test. The check above is an
  // EXPECT, which lets this line run even when it fails.
  ResetPaperTable();
}

}  // namespace
