/*
 * Copies the printer's user forms into PaperTable and the first of them also into the record's
 * user-size list, and writes A4 defaults for the built-in entry and the current user size. Both
 * functions change the caller's record in place.
 */
#include "common/user_forms.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/build_table.h"
#include "common/paper_table.h"
#include "common/settings_file.h"
#include "common/text_files.h"
#include "common/text_units.h"
#include "platform/holders/spooler_buffer.h"
#include "platform/spooler/winspool.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

// Form names are kept to this many characters in the user-size list.
constexpr size_t kFormNameUnits = 30;
// Forms are sized in thousandths of a millimetre, the table in tenths.
constexpr LONG kFormUnitsPerTenthMm = 100;

// Checked before the casts to SHORT, which could not hold more than 32767 tenths, about 3.28 m.
bool FitsTable(LONG tenthsMm) { return tenthsMm >= 0 && tenthsMm <= std::numeric_limits<SHORT>::max(); }

}  // namespace

int Get_CustomPaperSize(OEMDEV& record, HANDLE hPrinter) {
  std::vector<BYTE> forms;
  DWORD returned = 0;
  if (!QuerySpoolerBuffer(forms, [&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return EnumFormsW(hPrinter, 1, buffer, size, needed, &returned);
      })) {
    // A failed query leaves the table and the record as they were.
    return 0;
  }

  int taken = 0;
  for (DWORD i = 0; i < returned && taken < USERFORM_TABLE_COUNT; ++i) {
    FORM_INFO_1W form;
    // Copied out because the byte buffer promises no alignment for the type; pName still points to
    // text outside the copy.
    std::memcpy(&form, forms.data() + i * sizeof form, sizeof form);
    // FORM_USER is 0, so this has to be a comparison and not a bit test.
    if (form.Flags != FORM_USER) continue;
    // The division drops the remainder: 88950 becomes 889.
    const LONG width = form.Size.cx / kFormUnitsPerTenthMm;
    const LONG length = form.Size.cy / kFormUnitsPerTenthMm;
    if (!FitsTable(width) || !FitsTable(length)) continue;
    // Counting kept forms rather than i leaves no gaps: the third one kept goes to row 29.
    PAPERINFO& paper = PaperTable[USERFORM_FIRST + taken];
    paper.width = static_cast<SHORT>(width);
    paper.length = static_cast<SHORT>(length);
    if (taken < USERFORM_LIST_COUNT) {
      USERSIZE& entry = record.userSize[taken];
      entry.index = static_cast<SHORT>(taken);
      entry.unit = 0;
      entry.width = paper.width;
      entry.length = paper.length;
      SetFieldText(entry.name, CutUtf16(WideView(form.pName), kFormNameUnits));
    }
    ++taken;
  }
  return std::min(taken, USERFORM_LIST_COUNT);
}

void SetDefault_UserSizes(OEMDEV& r, int formsCopied, std::u16string_view name) {
  r.user.index = 0;
  r.user.last = static_cast<SHORT>(formsCopied);

  USERSIZE& builtin = r.userSize[USERSIZE_BUILTIN];
  builtin.index = static_cast<SHORT>(USERSIZE_BUILTIN);
  builtin.unit = 0;
  builtin.width = A4_WIDTH;
  builtin.length = A4_LENGTH;
  SetFieldText(builtin.name, name);

  r.user.width = A4_WIDTH;
  r.user.length = A4_LENGTH;
  r.user.unit = 0;
  r.user.wid_mm = A4_WIDTH;
  r.user.len_mm = A4_LENGTH;
  // A4 in hundredths of an inch: 210 mm is 8.27 in and 297 mm is 11.69 in.
  r.user.wid_in = 827;
  r.user.len_in = 1169;
  SetFieldText(r.user.name, name);
}
