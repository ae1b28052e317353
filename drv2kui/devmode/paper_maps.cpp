#include "drv2kui/devmode/paper_maps.h"

#include <algorithm>
#include <utility>

#include "common/paper_table.h"

namespace {

// Codes that are not in the table but stand for one of its papers.
constexpr std::pair<SHORT, int> kPaperAliases[] = {
    {121, 20}, {122, 21}, {123, 22}, {124, 23}, {126, 12}, {131, 11}, {132, 24},
};

// The list positions of the indices 0..26; 0 where a paper has no row of
// its own. Indices from the first user form on sit four rows higher.
constexpr int kIndexSelections[] = {0,  0,  1,  0,  2,  3,  4,  6,  7,  0,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 0,  0};
// The indices of the selections 0..22; 0 where a row names no paper here.
constexpr int kSelectionIndices[] = {0, 2, 4, 5, 6, 0, 7, 8, 10, 11, 12, 0, 0, 11, 12, 13, 14, 15, 16, 0, 22, 23, 24};
constexpr int kUserRowOffset = 4;
constexpr int kLastUserIndex = 47;
constexpr int kFirstUserSelection = USERFORM_FIRST - kUserRowOffset;
constexpr int kLastUserSelection = kLastUserIndex - kUserRowOffset;

// The paper-source list: automatic, tray, manual feed.
constexpr SHORT DMBIN_MANUAL = 4;
constexpr SHORT DMBIN_CASSETTE = 14;
// Media codes of the media-type list's rows 0..3.
constexpr SHORT kFirstMediaType = 357;
constexpr int kMediaTypeCount = 4;

// 16K's alias code, taken as an index, still names 16K.
constexpr int kAliasOf16K = 126;
constexpr int k16KIndex = 12;

}  // namespace

std::optional<int> KnownPaperDM2Index(SHORT code) {
  for (const PAPERINFO& paper : PaperTable) {
    if (paper.dmPaper == code) return paper.index;
  }
  for (auto [alias, index] : kPaperAliases) {
    if (alias == code) return index;
  }
  return std::nullopt;
}

int PaperDM2Index(SHORT code) { return KnownPaperDM2Index(code).value_or(0); }

int PaperIndex2Sel(int index) {
  if (index >= USERFORM_FIRST && index <= kLastUserIndex) return index - kUserRowOffset;
  if (index < 0 || index >= static_cast<int>(std::size(kIndexSelections))) return 0;
  return kIndexSelections[index];
}

int PaperSel2Index(int selection) {
  if (selection >= kFirstUserSelection && selection <= kLastUserSelection) return selection + kUserRowOffset;
  if (selection < 0 || selection >= static_cast<int>(std::size(kSelectionIndices))) return 0;
  return kSelectionIndices[selection];
}

int PaperDM2Sel(SHORT code) { return PaperIndex2Sel(PaperDM2Index(code)); }

SHORT PaperIndex2DM(int index) {
  if (index == kAliasOf16K) return PaperTable[k16KIndex].dmPaper;
  if (index < 0 || index >= MAX_PAPERSIZE) return PaperTable[0].dmPaper;
  return PaperTable[index].dmPaper;
}

SHORT PaperSel2DM(int selection) { return PaperIndex2DM(PaperSel2Index(selection)); }

int PaperSource2Sel(SHORT source) {
  if (source == DMBIN_MANUAL) return 2;
  if (source == DMBIN_CASSETTE) return 1;
  return 0;
}

SHORT MediaSel2Type(int selection) {
  return selection >= 1 && selection < kMediaTypeCount ? static_cast<SHORT>(kFirstMediaType + selection)
                                                       : kFirstMediaType;
}

int GetZoomRatio(SHORT from, SHORT to) {
  const PAPERINFO& in = PaperTable[PaperDM2Index(from)];
  const PAPERINFO& out = PaperTable[PaperDM2Index(to)];
  // A user form under 0.1 mm has no size to divide by.
  if (in.width == 0 || in.length == 0) return 100;
  return std::min(out.length * 100 / in.length, out.width * 100 / in.width);
}
