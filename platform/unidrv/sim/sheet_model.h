// Unidrv's own items of the document property sheet for this model: what
// the model's data describes (orientation, copies with the collate box,
// paper source, quality, paper size, media type, pages per sheet, page
// order, and two items without a DMPubID), built from the stored settings
// and written back into them.
#pragma once

#include <deque>
#include <span>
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

// The items in tree order, their selections taken from the public DEVMODE
// and, for the items it has no field for, from the selections Unidrv
// stored in its own part (in tree order; a missing or unknown one leaves
// the item at its first value). Items are kept where they are made: their
// OPTITEMs point into them.
std::deque<DriverItem> MakeDriverItems(const DEVMODEW& publicDM, const std::vector<LONG>& driverSelections,
                                       const std::vector<ModelPaper>& papers);
// Writes the items' selections into the public DEVMODE.
void WriteDriverItems(std::span<const OPTITEM> items, const std::vector<ModelPaper>& papers, DEVMODEW& publicDM);
// The selections of the items that the public DEVMODE has no field for, as
// Unidrv stores them.
std::vector<LONG> DriverSelections(std::span<const OPTITEM> items);
// The text a person reads for an item's selection.
std::u16string SelectionText(const OPTITEM& item);
