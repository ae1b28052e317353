// Unidrv's document property sheet around a recording UI plug-in: the order
// of its calls, what each call is handed, and what Apply, OK and Cancel
// store for the printer.
#include "platform/unidrv/sim/document_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/holders/printer_holder.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/unidrv/sim/sheet_model.h"
#include "platform/unidrv/sim/stored_devmode.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"
#include "platform/win/sim/testing.h"

namespace {

constexpr DWORD kPrivateSize = 16;

// A plug-in with one item of its own that writes down what it is asked.
class RecordingPlugin final : public IPrintOemUI {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DevMode(DWORD mode, POEMDMPARAM p) override {
    std::string call = "DevMode " + std::to_string(mode);
    if (mode == OEMDM_SIZE) p->cbBufSize = kPrivateSize;
    if (mode == OEMDM_DEFAULT) {
      auto* out = static_cast<BYTE*>(p->pOEMDMOut);
      bool zeroFilled = true;
      for (DWORD i = 0; i < kPrivateSize; ++i) zeroFilled = zeroFilled && out[i] == 0;
      call += zeroFilled ? " zero-filled" : " dirty";
      std::memset(out, 0xD0, kPrivateSize);
      p->pPublicDMOut->dmCollate = 0;
    }
    if (mode == OEMDM_MERGE) {
      call += " stored " + std::to_string(static_cast<BYTE*>(p->pOEMDMIn)[0]);
      std::memcpy(p->pOEMDMOut, p->pOEMDMIn, kPrivateSize);
    }
    calls.push_back(call);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD mode, POEMCUIPPARAM p) override {
    param = p;
    if (p->pOEMOptItems == nullptr) {
      calls.push_back("CommonUIProp count");
      p->cOEMOptItems = 1;
      return S_OK;
    }
    calls.push_back("CommonUIProp fill " + std::to_string(mode) + " after " + std::to_string(p->cDrvOptItems));
    EXPECT_EQ(p->pOEMOptItems, p->pDrvOptItems + p->cDrvOptItems);
    EXPECT_NE(p->hOEMHeap, nullptr);
    p->pOEMOptItems[0].DMPubID = 109;
    p->OEMCUIPCallback = &RecordingPlugin::Callback;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODEW, PVOID, DWORD,
                                               DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD, PBYTE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR, INT, DWORD, LPARAM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG, VOID*, ULONG*,
                                              FLONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE, HANDLE, PWSTR) override { return E_NOTIMPL; }

  static LONG Callback(PCPSUICBPARAM cb, POEMCUIPPARAM p) {
    std::string call = "callback " + std::to_string(cb->Reason) + " of " + std::to_string(cb->cOptItem);
    if (cb->pCurItem != nullptr)
      call += " item " + std::to_string(cb->pCurItem - cb->pOptItem) + " old " + std::to_string(cb->OldSel);
    // What the public DEVMODE says when the plug-in looks.
    call += " copies " + std::to_string(p->pPublicDM->dmCopies);
    if (cb->Reason == CPSUICB_REASON_APPLYNOW) static_cast<BYTE*>(p->pOEMDM)[1] = 0xA7;
    instance->calls.push_back(call);
    return CPSUICB_ACTION_NONE;
  }

  static RecordingPlugin* instance;
  std::vector<std::string> calls;
  POEMCUIPPARAM param = nullptr;
};
RecordingPlugin* RecordingPlugin::instance = nullptr;

class DocumentSheetHost : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingPlugin::instance = &plugin_;
    ASSERT_TRUE(SpoolerAddPrinter({u"P1", u"D4710LW", u"USB001", 0, {}}));
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P1"), printer_.put(), nullptr));
  }

  std::unique_ptr<DocumentSheet> Open() {
    std::string error;
    auto sheet = DocumentSheet::Open(&plugin_, u"P1", printer_.get(), &error);
    EXPECT_NE(sheet, nullptr) << error;
    return sheet;
  }

  std::vector<BYTE> Stored() const { return SpoolerFindPrinter(u"P1")->devMode; }

  ScopedMachineRoot root_;
  RecordingPlugin plugin_;
  PrinterHolder printer_;
};

TEST_F(DocumentSheetHost, OpensInUnidrvsOrderAndStoresOnOk) {
  auto sheet = Open();
  ASSERT_NE(sheet, nullptr);
  const size_t driverItems = sheet->DriverItemCount();
  const std::string all = std::to_string(driverItems + 1);
  ASSERT_TRUE(sheet->Select(1, 4));  // the copy count
  EXPECT_FALSE(sheet->Select(0, 2));  // orientation has two values
  EXPECT_FALSE(sheet->Select(driverItems + 1, 0));
  ASSERT_TRUE(sheet->Ok());
  EXPECT_TRUE(sheet->IsClosed());
  EXPECT_FALSE(sheet->Select(1, 5));

  const std::vector<std::string> expected = {
      "DevMode 1",
      "DevMode 2 zero-filled",
      "CommonUIProp count",
      "CommonUIProp fill 1 after " + std::to_string(driverItems),
      "callback 10 of " + all + " copies 1",
      "callback 0 of " + all + " item 1 old 1 copies 4",
      "callback 11 of " + all + " copies 4",
      "callback 6 of " + all + " copies 4",
  };
  EXPECT_EQ(plugin_.calls, expected);

  // The public DEVMODE followed by the private part as the plug-in left it.
  std::optional<StoredDevmode> stored = SplitStoredDevmode(Stored());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->driverSelections.size(), 4u);  // advanced, media type, halftoning, page order
  EXPECT_EQ(stored->publicDM.dmCopies, 4);
  EXPECT_EQ(stored->privateDM[0], 0xD0);
  EXPECT_EQ(stored->privateDM[1], 0xA7);
}

TEST_F(DocumentSheetHost, ReopeningMergesTheStoredPartAndCancelStoresNothing) {
  {
    auto sheet = Open();
    ASSERT_TRUE(sheet->SetCollate(true));
    ASSERT_TRUE(sheet->Apply());
  }
  const std::vector<BYTE> afterApply = Stored();
  plugin_.calls.clear();
  auto sheet = Open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(plugin_.calls[2], "DevMode 4 stored 208");
  // The stored collate stands, whatever the plug-in's defaults did.
  EXPECT_NE(sheet->Items()[1].Flags & OPTIF_ECB_CHECKED, 0u);
  EXPECT_EQ(sheet->PublicDevmode().dmCollate, 1);
  ASSERT_TRUE(sheet->Select(0, 1));
  sheet->Cancel();
  EXPECT_FALSE(sheet->Apply());
  EXPECT_EQ(Stored(), afterApply);
}

// Every one of Unidrv's items opens at what was stored: from the public
// DEVMODE's fields, and for the items it has none for (the advanced switch,
// media type, halftoning, page order) from Unidrv's own part. Opening and
// OK then store the same bytes again.
TEST_F(DocumentSheetHost, EveryItemOpensAtItsStoredSelectionAndOkStoresTheSameBytes) {
  std::vector<LONG> chosen;
  {
    auto sheet = Open();
    ASSERT_NE(sheet, nullptr);
    for (size_t i = 0; i < sheet->DriverItemCount(); ++i) {
      const OPTTYPE& type = *sheet->Items()[i].pOptType;
      // The last value of each list, never its first; 7 copies.
      const LONG last = type.Type == TVOT_UDARROW ? 7 : type.Count - 1;
      ASSERT_TRUE(sheet->Select(i, last)) << i;
      chosen.push_back(last);
    }
    ASSERT_TRUE(sheet->SetCollate(true));
    ASSERT_TRUE(sheet->Ok());
  }
  const std::vector<BYTE> stored = Stored();
  auto sheet = Open();
  ASSERT_NE(sheet, nullptr);
  for (size_t i = 0; i < chosen.size(); ++i)
    EXPECT_EQ(sheet->Items()[i].Sel, chosen[i]) << Utf16ToUtf8(WideView(sheet->Items()[i].pName));
  ASSERT_TRUE(sheet->Ok());
  EXPECT_EQ(Stored(), stored);
}

// Settings stored before Unidrv kept its own part: the plug-in's part
// follows the public DEVMODE, and Unidrv's items without a public field
// open at their first value.
TEST_F(DocumentSheetHost, SettingsStoredWithoutUnidrvsPartStillGiveThePlugInItsPart) {
  DEVMODEW dm = DefaultDevmode(u"P1");
  dm.dmCopies = 5;
  dm.dmDriverExtra = kPrivateSize;
  std::vector<BYTE> bytes(sizeof dm + kPrivateSize, 0x5C);
  std::memcpy(bytes.data(), &dm, sizeof dm);
  PRINTER_INFO_9W info{reinterpret_cast<LPDEVMODEW>(bytes.data())};
  ASSERT_TRUE(SetPrinterW(printer_.get(), 9, reinterpret_cast<LPBYTE>(&info), 0));
  auto sheet = Open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(plugin_.calls[2], "DevMode 4 stored 92");
  EXPECT_EQ(sheet->Items()[1].Sel, 5);
  for (size_t i = 5; i < sheet->DriverItemCount(); ++i) EXPECT_EQ(sheet->Items()[i].Sel, 0) << i;
}

// Unidrv's items without a public field open at their stored selection
// when it is one of their values; a selection outside the list (its item's
// count, or below 0) opens the item at its first value.
TEST_F(DocumentSheetHost, AStoredSelectionOutsideItsListOpensAtTheFirstValue) {
  // Advanced features (2 values), media type (4), halftoning (4), page order (2).
  const size_t items[] = {5, 6, 8, 9};
  struct Case {
    std::vector<LONG> stored;
    std::vector<LONG> opened;
  };
  const Case cases[] = {
      {{2, 4, 4, 2}, {0, 0, 0, 0}},
      {{1, 3, 3, 1}, {1, 3, 3, 1}},
      {{-1, 5, 2, 0}, {0, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = JoinStoredDevmode(DefaultDevmode(u"P1"), c.stored, std::vector<BYTE>(kPrivateSize, 0));
    PRINTER_INFO_9W info{reinterpret_cast<LPDEVMODEW>(bytes.data())};
    ASSERT_TRUE(SetPrinterW(printer_.get(), 9, reinterpret_cast<LPBYTE>(&info), 0));
    auto sheet = Open();
    ASSERT_NE(sheet, nullptr);
    for (size_t i = 0; i < std::size(items); ++i) {
      const OPTITEM& item = sheet->Items()[items[i]];
      EXPECT_EQ(item.Sel, c.opened[i]) << Utf16ToUtf8(WideView(item.pName)) << " stored " << c.stored[i];
      EXPECT_EQ(SelectionText(item), WideView(item.pOptType->pOptParam[c.opened[i]].pData));
    }
  }
  // A plug-in's item takes its stored value as it is; one equal to its count
  // is shown as the first value, never as what lies past the list.
  std::u16string names[] = {u"Off", u"On", u"past the list"};
  OPTPARAM params[3] = {};
  for (size_t i = 0; i < 3; ++i) params[i].pData = names[i].data();
  OPTTYPE type{};
  type.Count = 2;
  type.pOptParam = params;
  OPTITEM item{};
  item.pOptType = &type;
  for (const LONG sel : {2L, -1L, 1L}) {
    item.Sel = sel;
    EXPECT_EQ(SelectionText(item), sel == 1 ? u"On" : u"Off") << sel;
  }
}

}  // namespace
