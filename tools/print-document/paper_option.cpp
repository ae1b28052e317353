#include "tools/print-document/paper_option.h"

#include <algorithm>
#include <cctype>

#include "common/paper_table.h"

namespace {

// The papers of the driver's paper table by name.
struct NamedPaper {
  const char* name;
  int index;
};

constexpr NamedPaper kTablePapers[] = {
    {"A4", 0},      {"A3", 1},         {"A5", 2},        {"B4", 3},           {"B5", 4},
    {"Letter", 5},  {"HalfLetter", 6}, {"Executive", 10}, {"F4", 11},         {"16K", 12},
    {"A6", 13},     {"B6", 14},        {"32K", 15},      {"A5Landscape", 17}, {"Monarch", 19},
    {"Env10", 20},  {"DL", 21},        {"C5", 22},       {"C6", 23},
};

// Legal is not in the driver's table: the driver prints it as a custom size.
constexpr const char* kLegal = "Legal";
constexpr PaperChoice kLegalPaper{DMPAPER_LEGAL, 2159, 3556};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<PaperChoice> FindPaper(std::string_view name) {
  if (SameName(kLegal, name)) return kLegalPaper;
  for (const NamedPaper& paper : kTablePapers) {
    if (!SameName(paper.name, name)) continue;
    const PAPERINFO& info = PaperTable[static_cast<size_t>(paper.index)];
    return PaperChoice{info.dmPaper, info.width, info.length};
  }
  return std::nullopt;
}

std::string PaperNames() {
  std::string names;
  for (const NamedPaper& paper : kTablePapers) names += std::string(paper.name) + ", ";
  return names + kLegal;
}
