// A printer on a fresh machine and the plug-in's pages started on it as
// Unidrv starts them, for the in-process suites of the pages and the
// watermark dialog.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/oemdev.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/unidrv/sim/plugin_pages.h"
#include "platform/win/sim/testing.h"

constexpr char16_t kPagesPrinter[] = u"D4710LW";

class SheetPages : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The document sheet's pages: 0 user-defined sizes, 1 Other Settings.
  void OpenDocumentSheet();
  CDlgProcDialog& UserFormsPage() { return sheet_->Page(0); }
  CDlgProcDialog& OtherPage() { return sheet_->Page(1); }

  OEMDEV Private() const { return OEMDEV::Decode(privateDM_); }
  template <class Change>
  void SetPrivate(Change&& change) {
    OEMDEV r = Private();
    change(r);
    r.EncodeInto(privateDM_);
  }
  std::u16string Text(CDialog& dialog, int id) const { return dialog.GetDlgItemTextW(id); }
  bool Enabled(CDialog& dialog, int id) const { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  UINT Checked(CDialog& dialog, int id) const { return dialog.IsDlgButtonChecked(id); }
  // Shows a control the template hides, as the console's --show-hidden does.
  void Show(CDialog& dialog, int id) { dialog.GetDlgItem(id)->ShowWindow(SW_SHOW); }
  // The names of the printer's user forms, in the server's order.
  std::vector<std::u16string> ServerForms() const;
  // Size of a user form of the server, in thousandths of a millimetre.
  SIZEL ServerFormSize(const std::u16string& name) const;

  ScopedMachineRoot root_;
  ScriptedHost host_;
  std::unique_ptr<ScopedUiHost> scopedHost_;
  HANDLE printer_ = nullptr;
  HANDLE heap_ = nullptr;
  DEVMODEW publicDM_{};
  std::vector<BYTE> privateDM_;
  std::u16string printerName_ = kPagesPrinter;
  OEMUIPSPARAM param_{};
  std::unique_ptr<PluginPages> sheet_;
};
