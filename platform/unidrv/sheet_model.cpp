/*
 * Turns a public DEVMODE and the saved driver-only selections into property sheet items, and turns
 * edited items back into both. Items hold list positions while the DEVMODE holds codes, so the
 * tables here translate both ways and must keep the order of the strings shown. A code missing
 * from its table selects position 0, and a position outside a table is read as 0. MakeDriverItems
 * and WriteDriverItems need the same paper list, because a paper is known only by its place in it.
 */
#include "platform/unidrv/sim/sheet_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/holders/spooler_buffer.h"
#include "platform/spooler/winspool.h"
#include "platform/win/strings.h"

namespace {

// Sizes in 0.1 mm.
const ModelPaper kModelPapers[] = {
    {u"A4", 9, 2100, 2970},
    {u"A5", 11, 1480, 2100},
    {u"B5 (JIS)", 13, 1820, 2570},
    {u"Letter", 1, 2159, 2794},
    {u"Legal", 5, 2159, 3556},
    {u"Executive", 7, 1842, 2667},
    {u"Half Letter", 357, 1397, 2159},
    {u"Govt-Letter", 359, 2032, 2667},
    {u"Govt-Legal", 358, 2159, 3302},
    {u"F4", 360, 2100, 3300},
    {u"16K", 256, 1950, 2700},
    {u"A6", 70, 1050, 1480},
    {u"B6 (JIS)", 88, 1280, 1820},
    {u"32K", 257, 1350, 1950},
    {u"Envelope Monarch", 37, 984, 1905},
    {u"Envelope #10", 20, 1048, 2413},
    {u"Envelope DL", 27, 1100, 2200},
    {u"Envelope C5", 28, 1620, 2290},
    {u"Envelope C6", 31, 1140, 1620},
    {u"Envelope ISO B5", 361, 1760, 2500},
};
// The user forms take the codes from here on.
constexpr SHORT kFirstUserFormCode = 376;
// Forms are measured in thousandths of a millimetre, so a width of 210000 becomes 2100.
constexpr LONG kFormUnitsPerTenthMm = 100;

// The bins of the paper-source list, in list order.
constexpr SHORT kSourceBins[] = {7, 14, 4};
// In the order of the "600 dpi" and "1200 dpi" strings; a new quality needs an entry in both
// lists.
constexpr SHORT kQualities[] = {600, 1200};
// In the order of the "Pages per Sheet" strings: 9 pages is position 4, and an unlisted 3 gives
// position 0.
constexpr DWORD kNupPages[] = {1, 2, 4, 6, 9, 16};

template <class T, size_t N>
LONG PositionOf(const T (&list)[N], T value) {
  auto found = std::find(std::begin(list), std::end(list), value);
  return found == std::end(list) ? 0 : static_cast<LONG>(found - std::begin(list));
}

// Fills the item in place, because its C structures point at its own strings and parameters.
// Growing the deque at its end leaves existing elements where they are, so those pointers and the
// returned reference stay good. Copying an item would leave the copy pointing into the original.
DriverItem& AddItem(std::deque<DriverItem>& items, std::u16string name, BYTE dmPubId, BYTE type,
                    std::vector<std::u16string> values, LONG sel) {
  DriverItem& d = items.emplace_back();
  d.name = std::move(name);
  d.values = std::move(values);
  d.params.resize(d.values.size());
  for (size_t i = 0; i < d.values.size(); ++i) {
    d.params[i].cbSize = sizeof(OPTPARAM);
    // Points into the string itself, so the values must not be changed or resized after this.
    d.params[i].pData = d.values[i].data();
  }
  d.type.cbSize = sizeof(OPTTYPE);
  d.type.Type = type;
  d.type.Count = static_cast<WORD>(d.values.size());
  // An item without values, such as the copy count, has a count of 0 and no parameter list, and
  // its Sel is the number itself.
  d.type.pOptParam = d.params.empty() ? nullptr : d.params.data();
  d.item.cbSize = sizeof(OPTITEM);
  d.item.Level = 1;
  d.item.pName = d.name.data();
  d.item.Sel = sel;
  d.item.pOptType = &d.type;
  d.item.DMPubID = dmPubId;
  return d;
}

std::vector<std::u16string> PaperNames(const std::vector<ModelPaper>& papers) {
  std::vector<std::u16string> names;
  for (const ModelPaper& paper : papers) names.push_back(paper.name);
  return names;
}

LONG PaperPosition(const std::vector<ModelPaper>& papers, SHORT code) {
  for (size_t i = 0; i < papers.size(); ++i)
    if (papers[i].code == code) return static_cast<LONG>(i);
  return 0;
}

// The items whose selection the public DEVMODE holds; Unidrv keeps the
// others in its own part of the settings.
bool HasPublicField(BYTE dmPubId) {
  // Decides which selections are saved apart from the DEVMODE. Adding or removing a case shifts
  // the positions in lists already saved.
  switch (dmPubId) {
    case DMPUB_ORIENTATION:
    case DMPUB_COPIES_COLLATE:
    case DMPUB_DEFSOURCE:
    case DMPUB_PRINTQUALITY:
    case DMPUB_FORMNAME:
    case DMPUB_NUP:
      return true;
    default:
      return false;
  }
}

// The list position of a selection, kept within the list.
size_t Within(const OPTITEM& item, size_t count) {
  // The sign is tested before the cast, since -1 would turn into a huge unsigned position.
  return item.Sel >= 0 && static_cast<size_t>(item.Sel) < count ? static_cast<size_t>(item.Sel) : 0;
}

}  // namespace

std::vector<ModelPaper> ModelPapers(HANDLE hPrinter) {
  std::vector<ModelPaper> papers(std::begin(kModelPapers), std::end(kModelPapers));
  std::vector<BYTE> buffer;
  DWORD returned = 0;
  // If the forms can't be read, the result is the built-in papers alone.
  if (!QuerySpoolerBuffer(buffer, [&](LPBYTE data, DWORD size, LPDWORD needed) {
        return EnumFormsW(hPrinter, 1, data, size, needed, &returned);
      })) {
    return papers;
  }
  SHORT code = kFirstUserFormCode;
  for (DWORD i = 0; i < returned; ++i) {
    FORM_INFO_1W form;
    // The buffer is plain bytes, so each record is copied out instead of being read through a cast
    // pointer.
    std::memcpy(&form, buffer.data() + i * sizeof form, sizeof form);
    if (form.Flags != FORM_USER) continue;
    // User forms are numbered in the order they are listed, the first 376 and the next 377, so a
    // form's code depends on the user forms before it. The name is copied because the record's
    // pointer leads into the local buffer.
    papers.push_back({std::u16string(WideView(form.pName)), code++,
                      static_cast<SHORT>(form.Size.cx / kFormUnitsPerTenthMm),
                      static_cast<SHORT>(form.Size.cy / kFormUnitsPerTenthMm)});
  }
  return papers;
}

std::deque<DriverItem> MakeDriverItems(const DEVMODEW& dm, const std::vector<LONG>& driverSelections,
                                       const std::vector<ModelPaper>& papers) {
  std::deque<DriverItem> items;
  AddItem(items, u"Orientation", DMPUB_ORIENTATION, TVOT_2STATES, {u"Portrait", u"Landscape"},
          dm.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0);
  DriverItem& copies = AddItem(items, u"Copy Count", DMPUB_COPIES_COLLATE, TVOT_UDARROW, {}, dm.dmCopies);
  copies.collateName = u"Collate";
  // Set on the stored item rather than a temporary, because the box points at the item's own
  // collateName.
  copies.collateBox = {sizeof(EXTCHKBOX), 0, copies.collateName.data(), nullptr, nullptr, 0, {}, {}};
  copies.item.pExtChkBox = &copies.collateBox;
  if (dm.dmCollate == DMCOLLATE_TRUE) copies.item.Flags |= OPTIF_ECB_CHECKED;
  AddItem(items, u"Paper Source", DMPUB_DEFSOURCE, TVOT_LISTBOX, {u"Automatically Select", u"Tray", u"Manual Feed"},
          PositionOf(kSourceBins, dm.dmDefaultSource));
  AddItem(items, u"Print Quality", DMPUB_PRINTQUALITY, TVOT_LISTBOX, {u"600 dpi", u"1200 dpi"},
          PositionOf(kQualities, dm.dmPrintQuality));
  AddItem(items, u"Paper Size", DMPUB_FORMNAME, TVOT_LISTBOX, PaperNames(papers), PaperPosition(papers, dm.dmPaperSize));
  AddItem(items, u"Advanced Printing Features", DMPUB_NONE, TVOT_2STATES, {u"Enabled", u"Disabled"}, 0);
  AddItem(items, u"Media Type", DMPUB_MEDIATYPE, TVOT_LISTBOX,
          {u"Plain Paper", u"Heavy Paper", u"Light Paper", u"Transparency"}, 0);
  // A dmNup of 0 is taken as one page per sheet.
  AddItem(items, u"Pages per Sheet", DMPUB_NUP, TVOT_LISTBOX, {u"1", u"2", u"4", u"6", u"9", u"16"},
          PositionOf(kNupPages, dm.dmNup != 0 ? dm.dmNup : 1));
  AddItem(items, u"Halftoning", DMPUB_NONE, TVOT_LISTBOX,
          {u"Auto Select", u"Super Cell", u"Dither 6x6", u"Dither 8x8"}, 0);
  AddItem(items, u"Page Order", DMPUB_PAGEORDER, TVOT_2STATES, {u"Front to Back", u"Back to Front"}, 0);
  size_t kept = 0;
  for (DriverItem& d : items) {
    // Saved selections are matched by order among the items without a public field. If the list is
    // shorter than that, the remaining items keep their defaults.
    if (HasPublicField(d.item.DMPubID) || kept >= driverSelections.size()) continue;
    const LONG stored = driverSelections[kept++];
    // A stored value outside its list is ignored but still uses up its place. With {0, 2, 9, 1},
    // Media Type becomes Light Paper, Halftoning stays at Auto Select because 9 is past its four
    // values, and Page Order becomes Back to Front.
    if (stored >= 0 && stored < static_cast<LONG>(d.values.size())) d.item.Sel = stored;
  }
  return items;
}

// Gives the list that MakeDriverItems reads back, so the items must come in the same order. Any
// other item without a public field would be recorded too and shift those after it.
std::vector<LONG> DriverSelections(std::span<const OPTITEM> items) {
  std::vector<LONG> selections;
  for (const OPTITEM& item : items)
    if (!HasPublicField(item.DMPubID)) selections.push_back(item.Sel);
  return selections;
}

// Changes only the fields that have an item in the span; the rest of the DEVMODE stays as it was.
void WriteDriverItems(std::span<const OPTITEM> items, const std::vector<ModelPaper>& papers, DEVMODEW& dm) {
  for (const OPTITEM& item : items) {
    switch (item.DMPubID) {
      case DMPUB_ORIENTATION:
        dm.dmOrientation = item.Sel == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        break;
      case DMPUB_COPIES_COLLATE:
        // The copy count is a typed number, not a list position, so it is clamped instead of being
        // reset to the first entry.
        dm.dmCopies = static_cast<SHORT>(std::clamp(item.Sel, kMinCopies, kMaxCopies));
        dm.dmCollate = (item.Flags & OPTIF_ECB_CHECKED) != 0 ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        break;
      case DMPUB_DEFSOURCE:
        dm.dmDefaultSource = kSourceBins[Within(item, std::size(kSourceBins))];
        break;
      case DMPUB_PRINTQUALITY:
        // Both resolutions are set together, so a DEVMODE with different values comes out with
        // equal ones.
        dm.dmPrintQuality = dm.dmYResolution = kQualities[Within(item, std::size(kQualities))];
        break;
      case DMPUB_FORMNAME: {
        // Within gives 0 for an empty list, and papers[0] would then not exist.
        if (papers.empty()) break;
        const ModelPaper& paper = papers[Within(item, papers.size())];
        // Code, width and length come from the same paper, so they always agree.
        dm.dmPaperSize = paper.code;
        dm.dmPaperWidth = paper.width;
        dm.dmPaperLength = paper.length;
        break;
      }
      case DMPUB_NUP:
        dm.dmNup = kNupPages[Within(item, std::size(kNupPages))];
        break;
      default:
        break;
    }
  }
}

std::u16string SelectionText(const OPTITEM& item) {
  // Items without a value list show their number, so a copy count of 3 reads "3".
  if (item.pOptType == nullptr || item.pOptType->Count == 0 || item.pOptType->pOptParam == nullptr)
    return Utf8ToUtf16(std::to_string(item.Sel));
  // Reads an out-of-range selection as the first value, just as WriteDriverItems does, so the text
  // matches what would be written.
  const size_t at = Within(item, item.pOptType->Count);
  LPWSTR text = item.pOptType->pOptParam[at].pData;
  return text != nullptr ? std::u16string(WideView(text)) : std::u16string();
}
