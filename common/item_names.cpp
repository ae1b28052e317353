/*
 * Holds three tables of display names that start as built-in text and are overwritten in place
 * from the configured language's text file. GetItemValues rebuilds the file path on each call, but
 * fills the tables only while g_TextState.itemNamesLoaded is false. A language change after that
 * moves the path and leaves the names as loaded, until ResetItemNames clears the flag and a
 * further GetItemValues call reads again.
 */
#include "common/item_names.h"

#include <string_view>

#include "common/debug_output.h"
#include "platform/win/format.h"
#include "platform/win/strings.h"

namespace {

template <int Count, int Units>
NameTable<Count, Units> BuiltInNames(const std::array<std::u16string_view, Count>& names) {
  NameTable<Count, Units> table{};
  for (int slot = 0; slot < Count; ++slot) CopyTerminated(names[slot], table[slot].data(), Units);
  return table;
}

const auto kRotateNames =
    BuiltInNames<ROTATE_NAME_COUNT, ITEM_NAME_UNITS>({u"Off", u"On", u"Once a day"});
const auto kImageProcessingNames = BuiltInNames<IMAGE_PROCESSING_NAME_COUNT, ITEM_NAME_UNITS>(
    {u"None", u"Light", u"Lighter", u"Normal", u"Darker", u"Dark"});
// The position is the paper-table slot, and kPaperKeyRuns counts on the same slots, so an entry
// must not be moved or dropped.
const auto kPaperShortNames = BuiltInNames<PAPER_NAME_COUNT, PAPER_NAME_UNITS>({
    u"A4",        u"A3",          u"A5",          u"B4",          u"B5 (JIS)",         u"Letter",
    u"Half Letter", u"Legal",     u"Govt-Letter", u"Govt-Legal",  u"B",                u"Executive",
    u"F4",        u"16K",         u"A6",          u"B6",          u"32K",              u"Envelope Monarch",
    u"Envelope #10", u"Envelope DL", u"Envelope C5", u"Envelope C6", u"Envelope ISO B5", u"A3F",
    u"A3Wide",    u"FREE",        u"FREE",        u"FREE",        u"FREE",             u"FREE",
    u"FREE",      u"FREE",        u"FREE",        u"FREE",        u"FREE",             u"FREE",
    u"FREE",      u"FREE",        u"FREE",        u"FREE",        u"FREE",             u"FREE",
    u"FREE",      u"USER",        u"USER(Min)",   u"USER(Max)",   u"",                 u"",
});

// A run of slots whose keys are numbered one by one from firstKey.
struct KeyRun {
  int firstSlot;
  int lastSlot;
  int firstKey;
};

// Slots 13-18 of the paper names have no key.
constexpr KeyRun kPaperKeyRuns[] = {{0, 12, 711}, {19, 24, 725}, {25, 47, 739}};

// Reads each slot of the run with its current text as default, cut to the
// slot's width.
template <class Table>
void ReadNames(Table& table, const KeyRun& run, LPCWSTR keyFormat) {
  for (int slot = run.firstSlot; slot <= run.lastSlot; ++slot) {
    WCHAR key[16] = {};
    // Slot 20 in the run {19, 24, 725} gives 725 + 20 - 19 = 726, hence the key iv726s for the
    // paper names.
    wsprintfW(key, keyFormat, run.firstKey + slot - run.firstSlot);
    // A copy, not a reference: the default text must not share memory with the buffer that the
    // read fills.
    const auto current = table[slot];
    ReadTextValue(g_TextState.textFilePath, SECTION_ITEM, key, current.data(), table[slot].data(),
                  static_cast<DWORD>(current.size()));
  }
}

}  // namespace

// These stand below the built-in tables they copy from, because initialisation within one source
// file runs from top to bottom.
NameTable<ROTATE_NAME_COUNT, ITEM_NAME_UNITS> g_RotateNames = kRotateNames;
NameTable<IMAGE_PROCESSING_NAME_COUNT, ITEM_NAME_UNITS> g_ImageProcessingNames = kImageProcessingNames;
NameTable<PAPER_NAME_COUNT, PAPER_NAME_UNITS> g_PaperShortNames = kPaperShortNames;

void GetItemValues(const SharedBuildTable& names) {
  DBGMSG(DBG_VERBOSE, UITEXT("Enter GetItemValues()"));
  GetDrvLanguage(names);
  g_TextState.textFilePath = LanguageTextFilePath(names, g_TextState.configuredLanguage);
  if (g_TextState.itemNamesLoaded) {
    DBGMSG(DBG_VERBOSE, UITEXT("GetItemValues()...The values were set already."));
  } else {
    ReadNames(g_RotateNames, {0, ROTATE_NAME_COUNT - 1, 701}, u"iv%03d");
    ReadNames(g_ImageProcessingNames, {0, IMAGE_PROCESSING_NAME_COUNT - 1, 801}, u"iv%03d");
    for (const KeyRun& run : kPaperKeyRuns) ReadNames(g_PaperShortNames, run, u"iv%03ds");
    g_TextState.itemNamesLoaded = true;
  }
  DBGMSG(DBG_VERBOSE, UITEXT("Leave GetItemValues()"));
}

void ResetItemNames() {
  // The built-in text must come back before a reload, since ReadNames passes whatever a slot holds
  // as the default.
  g_RotateNames = kRotateNames;
  g_ImageProcessingNames = kImageProcessingNames;
  g_PaperShortNames = kPaperShortNames;
  g_TextState.itemNamesLoaded = false;
}
