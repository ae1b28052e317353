// Unidrv's own items of the document property sheet for this model: what
// the model's data describes (orientation, copies with the collate box,
// paper source, quality, paper size, media type, pages per sheet, page
// order, and two items without a DMPubID), built from a public DEVMODE and
// written back into one.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/unidrv/oemui.h"

// One of Unidrv's items with the texts and option type it points to.
struct DriverItem {
  std::u16string name;
  std::vector<std::u16string> values;  // empty for the copy count
  std::vector<OPTPARAM> params;
  OPTTYPE type{};
  EXTCHKBOX collateBox{};
  std::u16string collateName;
  OPTITEM item{};
};

// The papers of the model's list: its own papers, then the printer's user
// forms.
struct ModelPaper {
  std::u16string name;
  SHORT code;
  SHORT width;
  SHORT length;
};
std::vector<ModelPaper> ModelPapers(HANDLE hPrinter);

// The copy count's range.
constexpr LONG kMinCopies = 1;
constexpr LONG kMaxCopies = 9999;

// The items in tree order, their selections taken from the public DEVMODE.
// Items are kept where they are made: their OPTITEMs point into them.
std::deque<DriverItem> MakeDriverItems(const DEVMODEW& publicDM, const std::vector<ModelPaper>& papers);
// Writes the items' selections into the public DEVMODE.
void WriteDriverItems(const std::vector<OPTITEM>& items, const std::vector<ModelPaper>& papers, DEVMODEW& publicDM);
// The text a person reads for an item's selection.
std::u16string SelectionText(const OPTITEM& item);
