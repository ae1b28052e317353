// Forms of the print server: the built-in paper sizes and the user forms
// that programs add. Sizes are in thousandths of a millimetre.
#include <algorithm>
#include <cstring>

#include "platform/spooler/sim/handles.h"
#include "platform/spooler/sim/info_buffer.h"
#include "platform/spooler/sim/store.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

// A paper size that is always present and is compiled in, so it never appears in the stored state.
struct BuiltinForm {
  const char16_t* name;
  LONG width;
  LONG length;
};

// Letter is 8.5 × 11 inches: 8.5 × 25.4 mm = 215.9 mm, written 215900. EnumFormsW lists the forms
// in this order, ahead of the user forms.
constexpr BuiltinForm kBuiltinForms[] = {
    {u"Letter", 215900, 279400},
    {u"Letter Small", 215900, 279400},
    {u"Tabloid", 279400, 431800},
    {u"Ledger", 431800, 279400},
    {u"Legal", 215900, 355600},
    {u"Statement", 139700, 215900},
    {u"Executive", 184150, 266700},
    {u"A3", 297000, 420000},
    {u"A4", 210000, 297000},
    {u"A4 Small", 210000, 297000},
    {u"A5", 148000, 210000},
    {u"B4 (JIS)", 257000, 364000},
    {u"B5 (JIS)", 182000, 257000},
    {u"Folio", 215900, 330200},
    {u"Quarto", 215000, 275000},
    {u"10x14", 254000, 355600},
    {u"11x17", 279400, 431800},
    {u"Note", 215900, 279400},
    {u"Envelope #9", 98425, 225425},
    {u"Envelope #10", 104775, 241300},
    {u"Envelope #11", 114300, 263525},
    {u"Envelope #12", 120650, 279400},
    {u"Envelope #14", 127000, 292100},
    {u"Envelope DL", 110000, 220000},
    {u"Envelope C5", 162000, 229000},
    {u"Envelope C3", 324000, 458000},
    {u"Envelope C4", 229000, 324000},
    {u"Envelope C6", 114000, 162000},
    {u"Envelope C65", 114000, 229000},
    {u"Envelope B4", 250000, 353000},
    {u"Envelope B5", 176000, 250000},
    {u"Envelope B6", 176000, 125000},
    {u"Envelope", 110000, 230000},
    {u"Envelope Monarch", 98425, 190500},
    {u"6 3/4 Envelope", 92075, 165100},
    {u"A6", 105000, 148000},
    {u"A5 Rotated", 210000, 148000},
    {u"B6 (JIS)", 128000, 182000},
    {u"B6 (JIS) Rotated", 182000, 128000},
};

// The record holds a pointer to its name, so the name goes through the same packer that receives
// the record.
FORM_INFO_1W Level1Of(DWORD flags, std::u16string_view name, SIZEL size, RECTL area, InfoPacker& packer) {
  return FORM_INFO_1W{flags, packer.PutString(name), size, area};
}

// Together with HasUserForm this keeps form names unique without regard to case: "a4" clashes with
// "A4".
bool IsBuiltinFormName(std::u16string_view name) {
  return std::any_of(std::begin(kBuiltinForms), std::end(kBuiltinForms),
                     [&](const BuiltinForm& f) { return EqualsNoCase(f.name, name); });
}

bool HasUserForm(const SpoolerState& state, std::u16string_view name) {
  return std::any_of(state.userForms.begin(), state.userForms.end(),
                     [&](const StoredForm& f) { return EqualsNoCase(f.name, name); });
}

}  // namespace

BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!LookUpPrinterHandle(hPrinter)) return FALSE;
  // Both counters are required, even when the caller only asks for the size. The returned count is
  // zeroed next, so later failures report no forms.
  if (pcbNeeded == nullptr || pcReturned == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  // The forms are loaded once, so the count given to PackInfo and the records written below agree
  // even if another program adds a form meanwhile.
  const std::vector<Stored<StoredForm>> userForms = LoadSpoolerState().userForms;
  // With 2 user forms this is 39 + 2 = 41 records.
  size_t count = std::size(kBuiltinForms) + userForms.size();
  BOOL packed = PackInfo(pForm, cbBuf, pcbNeeded, count, sizeof(FORM_INFO_1W), [&](InfoPacker& packer) {
    size_t i = 0;
    for (const BuiltinForm& f : kBuiltinForms) {
      // A built-in form has no margins: its printable area is the whole sheet, from 0, 0 to its
      // width and length. The index runs on into the user forms, which carry their own area.
      packer.PutRecord(i++, Level1Of(FORM_BUILTIN, f.name, {f.width, f.length}, {0, 0, f.width, f.length}, packer));
    }
    for (const StoredForm& f : userForms) {
      packer.PutRecord(i++, Level1Of(FORM_USER, f.name, f.size, f.imageableArea, packer));
    }
  });
  // The returned count is still 0 here, so a failed pack never claims records.
  if (!packed) return FALSE;
  *pcReturned = static_cast<DWORD>(count);
  return TRUE;
}

BOOL AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  if (!LookUpPrinterHandle(hPrinter)) return FALSE;
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  if (pForm == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  FORM_INFO_1W info;
  // The caller's bytes are copied into a real structure because a byte pointer promises no
  // alignment.
  std::memcpy(&info, pForm, sizeof info);
  // The name is copied into a string of its own, as the form is stored beyond this call. The
  // caller's flags are not taken over: EnumFormsW reports every stored form as FORM_USER.
  StoredForm form{std::u16string(WideView(info.pName)), info.Size, info.ImageableArea};
  if (form.name.empty() || !FitsOneLine(form.name)) {
    return FailWith(ERROR_INVALID_FORM_NAME);
  }
  if (form.size.cx <= 0 || form.size.cy <= 0) return FailWith(ERROR_INVALID_FORM_SIZE);
  // The built-in table is constant, so this test can run before the stored state is opened.
  if (IsBuiltinFormName(form.name)) return FailWith(ERROR_FILE_EXISTS);
  return UpdateSpoolerState([&](SpoolerState& state) {
    // Tested inside the update, so the search and the insertion work on the same state.
    if (HasUserForm(state, form.name)) return FailWith(ERROR_FILE_EXISTS);
    state.userForms.push_back(form);
    return TRUE;
  });
}

BOOL DeleteFormW(HANDLE hPrinter, LPWSTR pFormName) {
  if (!LookUpPrinterHandle(hPrinter)) return FALSE;
  std::u16string_view name = WideView(pFormName);
  // Built-in forms cannot be deleted. They fail with ERROR_INVALID_PARAMETER, while an unknown
  // name fails with ERROR_INVALID_FORM_NAME below.
  if (IsBuiltinFormName(name)) return FailWith(ERROR_INVALID_PARAMETER);
  return UpdateSpoolerState([&](SpoolerState& state) {
    auto found = std::find_if(state.userForms.begin(), state.userForms.end(),
                              [&](const StoredForm& f) { return EqualsNoCase(f.name, name); });
    if (found == state.userForms.end()) return FailWith(ERROR_INVALID_FORM_NAME);
    // Removing one entry is enough, since AddFormW refuses a second form of the same name.
    state.userForms.erase(found);
    return TRUE;
  });
}
