/*
 * Turns a page's paper into a row of PaperTable, first by its DMPAPER code and, when no row has
 * that code, by the size in the device's public DEVMODE. A size goes through the fixed rules, then
 * the user-form rows, and ends at V_USE. Get_CustomPaperSize overwrites the sizes of the user-form
 * rows, so what a size lookup finds there depends on whether it ran before.
 */
#include "common/paper_table.h"

#include <span>

#include "common/build_table.h"
#include "common/debug_output.h"
#include "common/oemdev.h"

namespace {

constexpr SHORT kFirstUserFormCode = 376;

constexpr std::array<PAPERINFO, MAX_PAPERSIZE> MakePaperTable() {
  // Each row's first number must equal its position, because a lookup by code returns that number
  // while a lookup by size can return the position.
  std::array<PAPERINFO, MAX_PAPERSIZE> table{{
      {0, 9, 2100, 2970},    {1, 8, 2970, 4200},    {2, 11, 1480, 2100},   {3, 12, 2570, 3640},  {4, 13, 1820, 2570},
      {5, 1, 2159, 2794},    {6, 357, 1397, 2159},  {7, 359, 2032, 2667},  {8, 358, 2159, 3302}, {9, 362, 2794, 4318},
      {10, 7, 1842, 2667},   {11, 360, 2100, 3300}, {12, 256, 1950, 2700}, {13, 70, 1050, 1480}, {14, 88, 1280, 1820},
      {15, 257, 1350, 1950}, {16, 258, 850, 1700},  {17, 61, 2100, 1480},  {18, 89, 1820, 1280}, {19, 37, 984, 1905},
      {20, 20, 1048, 2413},  {21, 27, 1100, 2200},  {22, 28, 1620, 2290},  {23, 31, 1140, 1620}, {24, 361, 1760, 2500},
      {25, 365, 3112, 4572}, {26, 363, 3280, 4530},
  }};
  // Rows 27 to 44 get the codes 376 to 393; the next row, 45, is V_USE.
  for (int k = 0; k < USERFORM_TABLE_COUNT; ++k) {
    table[USERFORM_FIRST + k] = {static_cast<SHORT>(USERFORM_FIRST + k), static_cast<SHORT>(kFirstUserFormCode + k),
                                 A4_WIDTH, A4_LENGTH};
  }
  table[V_USE] = {V_USE, DMPAPER_USER, A4_WIDTH, A4_LENGTH};
  return table;
}

constexpr std::array<PAPERINFO, MAX_PAPERSIZE> kInitialPaperTable = MakePaperTable();

// A size rule: either of two width-length pairs; a width of kAnyWidth stands
// for any width but 0, a pair of zeros for no second pair.
constexpr SHORT kAnyWidth = -1;
struct SizeRule {
  SHORT w1, l1, w2, l2;
  int index;
  SHORT setPaperSize;  // 0: dmPaperSize stays
  bool onlyWithA5At2099 = false;  // a rule of the builds that have it
};

// The rules are tried before the user forms, so a form of 1397 by 2159 gives 6 and not its own
// row.
constexpr SizeRule kSizeRules[] = {
    {1397, 2159, 0, 0, 6, 0},
    {2032, 2667, 0, 0, 7, 0},
    {2159, 3302, 0, 0, 8, 0},
    {2159, 2794, 0, 0, 5, DMPAPER_LETTER},
    {2099, 3299, 0, 0, 11, 0},
    {2099, 1480, 0, 0, V_A5H, 0, true},
    {2100, 1480, 0, 0, V_A5H, 0},
    {1949, 2699, 1950, 2700, 12, 256},
    {1350, 1950, 0, 0, 15, 257},
    {850, 1700, 0, 0, 16, 258},
    {1280, 1820, 0, 0, 14, DMPAPER_B6_JIS},
    {1760, 2501, 1759, 2500, 24, 0},
    {kAnyWidth, 2413, 0, 0, 20, 0},
    {1099, 2199, 0, 0, 21, 0},
    {kAnyWidth, 2289, 0, 0, 22, 0},
    {kAnyWidth, 1619, 0, 0, 23, 0},
    {1759, 2499, 0, 0, 24, 0},
    {2794, 4318, 0, 0, 9, 0},
    {3279, 4529, 3280, 4530, 26, 0},
    {3111, 4572, 3112, 4572, 25, 0},
};

bool PairMatches(SHORT ruleW, SHORT ruleL, SHORT w, SHORT l) {
  // Without this test a page of 0 by 0 would match the empty second pair of the first rule and
  // give 6.
  if (ruleW == 0 && ruleL == 0) return false;
  bool widthMatches = ruleW == kAnyWidth ? w != 0 : w == ruleW;
  return widthMatches && l == ruleL;
}

}  // namespace

std::array<PAPERINFO, MAX_PAPERSIZE> PaperTable = kInitialPaperTable;

void ResetPaperTable() { PaperTable = kInitialPaperTable; }

// These are the fixed rows wider than 2159. The test goes by row, so a wide user form does not
// count as oversize.
BOOL IsOversizePaper(int index) { return index == 1 || index == 3 || index == 9 || index == 25 || index == 26; }

int ChangedPaperSize(DEVMODEW& publicDM) {
  const SHORT w = publicDM.dmPaperWidth;
  const SHORT l = publicDM.dmPaperLength;
  for (const SizeRule& rule : kSizeRules) {
    if (rule.onlyWithA5At2099 && !g_SharedBuild.a5LandscapeAt2099) continue;
    if (PairMatches(rule.w1, rule.l1, w, l) || PairMatches(rule.w2, rule.l2, w, l)) {
      // A page of 1350 by 1950 gets 257, the code of row 15, so a later lookup by code finds the
      // same row.
      if (rule.setPaperSize != 0) publicDM.dmPaperSize = rule.setPaperSize;
      return rule.index;
    }
  }
  // Of two forms with the same size, the lower row wins.
  for (int i = USERFORM_FIRST; i < USERFORM_FIRST + USERFORM_TABLE_COUNT; ++i) {
    if (PaperTable[i].width == w && PaperTable[i].length == l) return i;
  }
  DBGMSG(DBG_VERBOSE, DLLTEXT("no match ... V_USE \r\n"));
  return V_USE;
}

int ChangedPaperSize(SURFOBJ* pso) {
  PDEVOBJ pdevobj = pso != nullptr ? DevObjOf(pso) : nullptr;
  if (pdevobj == nullptr || pdevobj->pPublicDM == nullptr) return V_USE;
  return ChangedPaperSize(*pdevobj->pPublicDM);
}

int GetPaperSizeDM2Index(SURFOBJ* pso, SHORT dmPaper) {
  for (const PAPERINFO& paper : PaperTable) {
    if (g_SharedBuild.paperCodeLine != nullptr) DBGMSG(DBG_VERBOSE, g_SharedBuild.paperCodeLine, paper.dmPaper);
    if (paper.dmPaper == dmPaper) return paper.index;
  }
  return ChangedPaperSize(pso);
}
