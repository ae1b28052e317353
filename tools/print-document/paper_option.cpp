#include "tools/print-document/paper_option.h"

#include <algorithm>
#include <cctype>

namespace {

struct NamedPaper {
  const char* name;
  PaperChoice paper;
};

constexpr NamedPaper kPapers[] = {
    {"A4", {9, 2100, 2970}},          {"A3", {8, 2970, 4200}},          {"A5", {11, 1480, 2100}},
    {"A6", {70, 1050, 1480}},         {"B4", {12, 2570, 3640}},         {"B5", {13, 1820, 2570}},
    {"B6", {88, 1280, 1820}},         {"Letter", {1, 2159, 2794}},      {"Legal", {5, 2159, 3556}},
    {"Executive", {7, 1842, 2667}},   {"HalfLetter", {357, 1397, 2159}}, {"F4", {360, 2100, 3300}},
    {"16K", {256, 1950, 2700}},       {"32K", {257, 1350, 1950}},       {"A5Landscape", {61, 2100, 1480}},
    {"Monarch", {37, 984, 1905}},     {"Env10", {20, 1048, 2413}},      {"DL", {27, 1100, 2200}},
    {"C5", {28, 1620, 2290}},         {"C6", {31, 1140, 1620}},
};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

}  // namespace

std::optional<PaperChoice> FindPaper(std::string_view name) {
  for (const NamedPaper& paper : kPapers)
    if (SameName(paper.name, name)) return paper.paper;
  return std::nullopt;
}

std::string PaperNames() {
  std::string names;
  for (const NamedPaper& paper : kPapers) names += (names.empty() ? "" : ", ") + std::string(paper.name);
  return names;
}
