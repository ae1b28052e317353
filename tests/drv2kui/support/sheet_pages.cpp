/*
 * Builds and takes down the surroundings of each page test: shared driver tables go back to their
 * defaults, a printer on port USB002 is added to the simulated spooler and opened, and a parameter
 * block is filled with pointers into the fixture's own buffers. OpenDocumentSheet hands that block
 * to the plug-in's entry, so what a page stores lands in privateDM_, where the tests read it. The
 * form queries ask the spooler afresh on each call.
 */
#include "tests/drv2kui/support/sheet_pages.h"

#include <cstring>

#include "common/item_names.h"
#include "common/oemdev_settings.h"
#include "common/paper_table.h"
#include "common/text_files.h"
#include "drv2kui/pages/property_sheets.h"
#include "drv2kui/pages/user_forms_page.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/memory.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

void SheetPages::SetUp() {
  ResetUiForTesting();
  ResetTextState();
  ResetItemNames();
  ResetPaperTable();
  UserFormsRecord() = OEMDEV{};
  scopedHost_ = std::make_unique<ScopedUiHost>(host_);
  ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
  ASSERT_TRUE(SpoolerAddPrinter({kPagesPrinter, u"D4710LW", u"USB002", 0, {}}));
  ASSERT_TRUE(OpenPrinterW(printerName_.data(), &printer_, nullptr));
  OEMDEV record;
  SetFactoryDefaults(record);
  privateDM_ = record.Encode();
  SetOEMDevHeader(privateDM_);
  publicDM_.dmSize = sizeof publicDM_;
  publicDM_.dmPaperSize = DMPAPER_A4;
  publicDM_.dmCopies = 1;
  heap_ = HeapCreate(0, 0, 0);
  param_.cbSize = sizeof param_;
  param_.hPrinter = printer_;
  param_.pPrinterName = printerName_.data();
  param_.hOEMHeap = heap_;
  param_.pPublicDM = &publicDM_;
  // The pages write through this pointer, so privateDM_ must keep its buffer from here on;
  // SetPrivate encodes into it in place.
  param_.pOEMDM = privateDM_.data();
}

void SheetPages::TearDown() {
  // Goes first, while the heap, the printer and the host that its pages use still exist.
  sheet_.reset();
  HeapDestroy(heap_);
  ClosePrinter(printer_);
  scopedHost_.reset();
  ResetUiForTesting();
  ResetTextState();
  ResetItemNames();
  ResetPaperTable();
}

void SheetPages::OpenDocumentSheet() {
  std::string error;
  // On a second call the new sheet opens before the one it replaces is destroyed, as the
  // assignment comes last.
  sheet_ = PluginPages::Open(hrOEMDocumentPropertySheets, &param_, &error);
  ASSERT_TRUE(sheet_) << error;
  ASSERT_EQ(sheet_->PageCount(), 2u);
}

namespace {

// pName in the returned records points into buffer, so the caller owns it and must keep it for as
// long as it uses the forms.
std::vector<FORM_INFO_1W> UserForms(HANDLE printer, std::vector<BYTE>& buffer) {
  DWORD needed = 0;
  DWORD returned = 0;
  // Asks for the size alone; with no buffer this call is expected to fail, so its result isn't
  // checked.
  EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  buffer.assign(needed, 0);
  EXPECT_TRUE(EnumFormsW(printer, 1, buffer.data(), needed, &needed, &returned));
  std::vector<FORM_INFO_1W> forms;
  for (DWORD i = 0; i < returned; ++i) {
    FORM_INFO_1W form;
    std::memcpy(&form, buffer.data() + i * sizeof form, sizeof form);
    if (form.Flags == FORM_USER) forms.push_back(form);
  }
  return forms;
}

}  // namespace

std::vector<std::u16string> SheetPages::ServerForms() const {
  std::vector<BYTE> buffer;
  std::vector<std::u16string> names;
  for (const auto& form : UserForms(printer_, buffer)) names.emplace_back(WideView(form.pName));
  return names;
}

SIZEL SheetPages::ServerFormSize(const std::u16string& name) const {
  std::vector<BYTE> buffer;
  for (const auto& form : UserForms(printer_, buffer)) {
    if (WideView(form.pName) == name) return form.Size;
  }
  return {0, 0};
}
