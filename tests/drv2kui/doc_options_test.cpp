// The plug-in's two items in the document option tree and the callback that
// takes the tree's choices into the private part and the settings file.
#include "drv2kui/options/doc_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/hook_guard.h"
#include "common/item_names.h"
#include "common/oemdev.h"
#include "common/oemdev_settings.h"
#include "common/paper_table.h"
#include "common/text_files.h"
#include "common/text_units.h"
#include "platform/spooler/winspool.h"
#include "platform/win/memory.h"
#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"

namespace {

// The settings file in which the tests look up what the callback stored under JobInfo.
constexpr char16_t kSettingsFile[] = u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_SMD.DAT";

// Plays Unidrv's part for the document property page: it owns the public DEVMODE, the encoded
// private record, the heap and both item arrays, and param_ points into them. A test sets up the
// record and the driver items, calls Fill, then drives the callback or ApplyOptItem and decodes
// the record again. Because param_ holds raw pointers, privateDM_ must be changed in place with
// EncodeInto, and an array that is assigned anew must be set in param_ again.
class DocOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Texts, item names and the paper table live outside the fixture, so they are reset before and
    // after each test to keep one test's language or forms out of the next.
    ResetTextState();
    ResetItemNames();
    ResetPaperTable();
    ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
    ASSERT_TRUE(OpenPrinterW(nullptr, &server_, nullptr));
    OEMDEV record;
    SetFactoryDefaults(record);
    privateDM_ = record.Encode();
    // The header is stamped after encoding, on the bytes the plug-in will read.
    SetOEMDevHeader(privateDM_);
    publicDM_.dmPaperSize = DMPAPER_A4;
    publicDM_.dmCopies = 1;
    param_.cbSize = sizeof param_;
    param_.hPrinter = server_;
    heap_ = HeapCreate(0, 0, 0);
    param_.hOEMHeap = heap_;
    param_.pPublicDM = &publicDM_;
    param_.pOEMDM = privateDM_.data();
  }
  void TearDown() override {
    // Destroying the heap frees the blocks allocated from it for the items, so the items' pointers
    // end here.
    HeapDestroy(heap_);
    ClosePrinter(server_);
    ResetTextState();
    ResetItemNames();
    ResetPaperTable();
  }

  // Unidrv's items: DMPubIDs in tree order.
  void SetDriverItems(const std::vector<BYTE>& dmPubIds) {
    driverItems_.assign(dmPubIds.size(), OPTITEM{});
    for (size_t i = 0; i < dmPubIds.size(); ++i) driverItems_[i].DMPubID = dmPubIds[i];
    // Set after the assign, which may have moved the array.
    param_.pDrvOptItems = driverItems_.data();
    param_.cDrvOptItems = static_cast<DWORD>(driverItems_.size());
  }

  // Two calls, as Unidrv makes them: the first gives the number of items, the second fills the
  // array made for them. The callback, too, is there only after the filling call.
  void Fill() {
    ASSERT_EQ(S_OK, hrOEMPropertyPage(OEMCUIP_DOCPROP, &param_));
    oemItems_.assign(param_.cOEMOptItems, OPTITEM{});
    param_.pOEMOptItems = oemItems_.data();
    ASSERT_EQ(S_OK, hrOEMPropertyPage(OEMCUIP_DOCPROP, &param_));
  }

  // Returns a decoded copy; a change to it reaches the plug-in only when it is encoded back into
  // privateDM_.
  OEMDEV Private() const { return OEMDEV::Decode(privateDM_); }

  std::u16string JobInfo(const char16_t* key) {
    WCHAR value[32] = {};
    // A key that was never written reads as "-", which no expected value equals.
    GetPrivateProfileStringW(u"JobInfo", key, u"-", value, 32, kSettingsFile);
    return value;
  }

  // Needs Fill first, since the function pointer in param_ is null until then. Without a tree the
  // callback gets no items and a count of 0.
  LONG Callback(WORD reason, POPTITEM current = nullptr, LONG oldSel = 0, std::vector<OPTITEM>* tree = nullptr) {
    CPSUICBPARAM cb{};
    cb.cbSize = sizeof cb;
    cb.Reason = reason;
    cb.pCurItem = current;
    cb.OldSel = oldSel;
    if (tree != nullptr) {
      cb.pOptItem = tree->data();
      cb.cOptItem = static_cast<WORD>(tree->size());
    }
    return param_.OEMCUIPCallback(&cb, &param_);
  }

  ScopedMachineRoot root_;
  HANDLE server_ = nullptr;
  HANDLE heap_ = nullptr;  // Unidrv's, for the items' blocks
  std::vector<BYTE> privateDM_;
  DEVMODEW publicDM_{};
  OEMCUIPPARAM param_{};
  std::vector<OPTITEM> driverItems_;
  std::vector<OPTITEM> oemItems_;
};

TEST_F(DocOptions, TheCountCallAsksForTwoItems) {
  EXPECT_EQ(S_OK, hrOEMPropertyPage(OEMCUIP_DOCPROP, &param_));
  EXPECT_EQ(param_.cOEMOptItems, 2u);
  // Asking for the count must not install the callback yet.
  EXPECT_EQ(param_.OEMCUIPCallback, nullptr);
}

TEST_F(DocOptions, UnnamedDriverItemsGiveTheAdvancedAndDitherPositions) {
  struct Case {
    std::vector<BYTE> ids;
    DWORD advanced, dither;
  };
  // The first item with DMPubID 0 is the advanced one and the second the dither one; a third is
  // ignored, so zeros at 3, 7 and 9 give 3 and 7. Where one is lacking, the positions 5 and 8
  // stand.
  const Case cases[] = {
      {{1, 3, 4, 5, 9, 12, 13, 16, 17}, 5, 8},
      {{1, 3, 4, 0, 9, 12, 13}, 3, 8},
      {{1, 3, 4, 0, 9, 12, 13, 0, 16, 0}, 3, 7},
      {{0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SetDriverItems(c.ids);
    Fill();
    EXPECT_EQ(opt_advanced, c.advanced);
    EXPECT_EQ(opt_dither, c.dither);
  }
}

TEST_F(DocOptions, TheTwoItemsShowThePrivatePartWithTheirValuesAndHelp) {
  FORM_INFO_1W form{FORM_USER, const_cast<LPWSTR>(u"Card"), {85600, 54000}, {0, 0, 85600, 54000}};
  ASSERT_TRUE(AddFormW(server_, 1, reinterpret_cast<LPBYTE>(&form)));
  OEMDEV record = Private();
  record.Brightness = 2;
  record.Rotate180 = 1;
  // Set to 0 so that the 1 after Fill shows that the fill has read the form added above.
  record.user.last = 0;
  record.EncodeInto(privateDM_);
  SetDriverItems({1, 3});
  Fill();

  EXPECT_EQ(param_.OEMCUIPCallback, (&GuardedHook<&DocUICB2, CPSUICB_ACTION_NONE>::Call));
  EXPECT_EQ(Private().user.last, 1);
  const OPTITEM& image = oemItems_[0];
  const OPTITEM& rotate = oemItems_[1];
  EXPECT_EQ(image.cbSize, sizeof(OPTITEM));
  EXPECT_EQ(image.Level, 1);
  EXPECT_EQ(image.DMPubID, 102);
  EXPECT_EQ(rotate.DMPubID, 109);
  EXPECT_EQ(std::u16string(image.pName), u"Image Processing");
  EXPECT_EQ(std::u16string(rotate.pName), u"Rotate by 180 degree");
  // The selections are the private values themselves: Brightness 2 and Rotate180 1.
  EXPECT_EQ(image.Sel, 2);
  EXPECT_EQ(rotate.Sel, 1);
  EXPECT_EQ(image.Flags, OPTIF_CALLBACK | OPTIF_HAS_POIEXT);
  EXPECT_EQ(image.HelpIndex, 1067u);
  EXPECT_EQ(rotate.HelpIndex, 1074u);
  EXPECT_EQ(std::u16string(image.pOIExt->pHelpFile), u"C:\\Windows\\System32\\K4ZZR2HL.HLP");

  ASSERT_NE(image.pOptType, nullptr);
  EXPECT_EQ(image.pOptType->Type, TVOT_LISTBOX);
  ASSERT_EQ(image.pOptType->Count, 6);
  // In the order of the Brightness values 0 to 5, so the selection 2 above shows as "Lighter".
  const char16_t* levels[] = {u"None", u"Light", u"Lighter", u"Normal", u"Darker", u"Dark"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::u16string(image.pOptType->pOptParam[i].pData), levels[i]);
  ASSERT_NE(rotate.pOptType, nullptr);
  EXPECT_EQ(rotate.pOptType->Type, TVOT_2STATES);
  ASSERT_EQ(rotate.pOptType->Count, 2);
  EXPECT_EQ(std::u16string(rotate.pOptType->pOptParam[0].pData), u"Off");
  EXPECT_EQ(std::u16string(rotate.pOptType->pOptParam[1].pData), u"On");
  EXPECT_EQ(rotate.pOptType->pOptParam[0].IconID, 64023u);
  EXPECT_EQ(rotate.pOptType->pOptParam[1].IconID, 64024u);
  // Each nested structure carries its own size, down to the single parameters, so all of them are
  // checked.
  for (const OPTITEM* item : {&image, &rotate}) {
    EXPECT_EQ(item->pOptType->cbSize, sizeof(OPTTYPE));
    EXPECT_EQ(item->pOIExt->cbSize, sizeof(OIEXT));
    for (WORD i = 0; i < item->pOptType->Count; ++i) EXPECT_EQ(item->pOptType->pOptParam[i].cbSize, sizeof(OPTPARAM));
  }
}

TEST_F(DocOptions, TheZoomPaperFollowsThePaperOnlyWhileZoomIsOff) {
  for (SHORT zoom : {0, 1}) {
    OEMDEV record = Private();
    record.ZoomOptions = zoom;
    // Set again in each round, because the round with zoom off replaces it with A5.
    record.ZoomPaperSize = DMPAPER_A4;
    record.EncodeInto(privateDM_);
    publicDM_.dmPaperSize = DMPAPER_A5;
    Fill();
    EXPECT_EQ(Private().ZoomPaperSize, zoom == 0 ? DMPAPER_A5 : DMPAPER_A4) << "zoom " << zoom;
  }
}

TEST_F(DocOptions, CallbackReasonsAndWhatTheyAnswer) {
  Fill();
  struct Case {
    WORD reason;
    LONG answer;
    bool marksChanged;
  };
  // Only the two change reasons mark the current item. SETACTIVE gives the same answer, 1, but
  // leaves the tree's item unmarked; APPLYNOW and KILLACTIVE both answer 4.
  const Case cases[] = {
      {CPSUICB_REASON_SEL_CHANGED, 1, true},      {CPSUICB_REASON_ECB_CHANGED, 1, true},
      {CPSUICB_REASON_APPLYNOW, 4, false},        {CPSUICB_REASON_SETACTIVE, 1, false},
      {CPSUICB_REASON_KILLACTIVE, 4, false},      {CPSUICB_REASON_UNDO_CHANGES, 0, false},
      {CPSUICB_REASON_OPTITEM_SETFOCUS, 0, false}, {CPSUICB_REASON_ABOUT, 0, false},
      {CPSUICB_REASON_PUSHBUTTON, 0, false},
  };
  for (const Case& c : cases) {
    // A new item for each reason, so a mark set in one round cannot show up in the next.
    OPTITEM item{};
    item.DMPubID = DMPUB_ORIENTATION;
    std::vector<OPTITEM> tree = {item};
    EXPECT_EQ(Callback(c.reason, &tree[0], 0, &tree), c.answer) << "reason " << c.reason;
    EXPECT_EQ((tree[0].Flags & OPTIF_CHANGED) != 0, c.marksChanged) << "reason " << c.reason;
  }
}

TEST_F(DocOptions, CopiesRunFromOneTo999AndWrap) {
  Fill();
  struct Case {
    BYTE dmPubId;
    LONG newSel, oldSel, result;
  };
  // Only the single step from 999 to 1000 wraps to 1; 1000 from 998 or 1200 from 999 is cut to
  // 999. At the lower end an unchanged 1 means a step down from 1 and wraps to 999, while 2 to 1
  // stays 1. Other items keep their selection, as the orientation row shows.
  const Case cases[] = {
      {DMPUB_COPIES_COLLATE, 1000, 999, 1}, {DMPUB_COPIES_COLLATE, 1200, 500, 999},
      {DMPUB_COPIES_COLLATE, 1000, 998, 999}, {DMPUB_COPIES_COLLATE, 1200, 999, 999},
      {DMPUB_COPIES_COLLATE, 1, 1, 999},
      {DMPUB_COPIES_COLLATE, 1, 2, 1},      {DMPUB_COPIES_COLLATE, 999, 998, 999},
      {DMPUB_COPIES_COLLATE, 500, 499, 500}, {DMPUB_ORIENTATION, 1, 1, 1},
  };
  for (const Case& c : cases) {
    OPTITEM item{};
    item.DMPubID = c.dmPubId;
    item.Sel = c.newSel;
    Callback(CPSUICB_REASON_SEL_CHANGED, &item, c.oldSel);
    EXPECT_EQ(item.Sel, c.result) << c.oldSel << " -> " << c.newSel;
  }
}

TEST_F(DocOptions, TheCollateBoxSetsCollate) {
  Fill();
  // Ticked first and then cleared, so the second round has to undo what the first one set.
  for (bool ticked : {true, false}) {
    OPTITEM item{};
    item.DMPubID = DMPUB_COPIES_COLLATE;
    item.Flags = ticked ? OPTIF_ECB_CHECKED : 0;
    EXPECT_EQ(Callback(CPSUICB_REASON_ECB_CHANGED, &item), 1);
    EXPECT_EQ(Private().Collate, ticked ? 1 : 0);
  }
}

TEST_F(DocOptions, ApplyingStoresEachItemsSelection) {
  // The unnamed items stand at 3 and 7, which makes them the advanced and the dither item. The
  // rows with DMPubID 0 below depend on these positions.
  SetDriverItems({1, 3, 4, 0, 9, 12, 13, 0});
  Fill();
  struct Case {
    BYTE dmPubId;
    DWORD position;
    LONG sel;
    std::function<void(const OEMDEV&)> check;
    const char16_t* jobKey;
    const char16_t* jobValue;
  };
  // The record gets the setting's value, the settings file the selection itself. Paper source 3 is
  // stored as 2 but written as "3"; paper selection 7 becomes paper size 9 in the record and "7"
  // in the file. Resolution selection 1 gives 1200 by 600, and 2 gives 600 by 600.
  const Case cases[] = {
      {1, 0, 1, [](const OEMDEV& r) { EXPECT_EQ(r.Orientation, 2); }, nullptr, nullptr},
      {1, 0, 0, [](const OEMDEV& r) { EXPECT_EQ(r.Orientation, 1); }, nullptr, nullptr},
      {3, 1, 12, [](const OEMDEV& r) { EXPECT_EQ(r.Copies, 12); EXPECT_EQ(r.Collate, 1); }, u"Copies", u"12"},
      {4, 2, 0, [](const OEMDEV& r) { EXPECT_EQ(r.PaperSource, 0); }, u"PaperSource", u"0"},
      {4, 2, 3, [](const OEMDEV& r) { EXPECT_EQ(r.PaperSource, 2); }, u"PaperSource", u"3"},
      {5, 9, 1, [](const OEMDEV& r) { EXPECT_EQ(r.xResolution, 1200); EXPECT_EQ(r.yResolution, 600); }, nullptr, nullptr},
      {5, 9, 2, [](const OEMDEV& r) { EXPECT_EQ(r.xResolution, 600); EXPECT_EQ(r.yResolution, 600); }, nullptr, nullptr},
      {9, 4, 7, [](const OEMDEV& r) { EXPECT_EQ(r.PaperSize, 9); EXPECT_EQ(r.ZoomPaperSize, 9); }, u"ZoomPaperSize", u"7"},
      {12, 5, 2, [](const OEMDEV& r) { EXPECT_EQ(r.PaperType, 359); }, u"PaperType", u"2"},
      {13, 6, 3, [](const OEMDEV& r) { EXPECT_EQ(r.Dither, 1); EXPECT_EQ(r.Dithering, 2); }, nullptr, nullptr},
      {0, 7, 0, [](const OEMDEV& r) { EXPECT_EQ(r.Dither, 0); EXPECT_EQ(r.Dithering, 2); }, nullptr, nullptr},
      {0, 7, 1, [](const OEMDEV& r) { EXPECT_EQ(r.Dither, 1); EXPECT_EQ(r.Dithering, 0); }, nullptr, nullptr},
      {0, 3, 1, [](const OEMDEV& r) { EXPECT_EQ(r.Advanced, 0); }, nullptr, nullptr},
      {0, 3, 0, [](const OEMDEV& r) { EXPECT_EQ(r.Advanced, 1); }, nullptr, nullptr},
      {16, 8, 2, [](const OEMDEV& r) {
         // Selection 2 sets the layout fields together: layout on, two pages to a sheet, order 0
         // and a frame.
         EXPECT_EQ(r.PrintLayout, 1); EXPECT_EQ(r.NupPages, 2); EXPECT_EQ(r.NupOrder, 0); EXPECT_EQ(r.NupFrame, 1);
       }, nullptr, nullptr},
      {16, 8, 0, [](const OEMDEV& r) {
         // Selection 0 turns the layout off, and the page count and the frame go with it.
         EXPECT_EQ(r.PrintLayout, 0); EXPECT_EQ(r.NupPages, 0); EXPECT_EQ(r.NupFrame, 0);
       }, nullptr, nullptr},
      {17, 8, 1, [](const OEMDEV& r) { EXPECT_EQ(r.PageOrder, 1); }, nullptr, nullptr},
      {102, 8, 5, [](const OEMDEV& r) { EXPECT_EQ(r.Brightness, 5); }, nullptr, nullptr},
      // Only the low 16 bits of the selection count.
      {109, 8, 0x10001, [](const OEMDEV& r) { EXPECT_EQ(r.Rotate180, 1); }, nullptr, nullptr},
      // An unnamed item at another position changes nothing.
      {0, 8, 1, [](const OEMDEV& r) { EXPECT_EQ(r.Advanced, 1); EXPECT_EQ(r.Dither, 1); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DMPubID " << int(c.dmPubId) << " position " << c.position << " sel " << c.sel);
    OEMDEV before;
    // Each row starts from the factory defaults, so what it checks is the effect of its one item.
    SetFactoryDefaults(before);
    before.EncodeInto(privateDM_);
    // The copies row expects Collate 1 in the private record along with its 12 copies.
    publicDM_.dmCollate = 1;
    OPTITEM item{};
    item.DMPubID = c.dmPubId;
    item.Sel = c.sel;
    // True is expected for each row, also for the unnamed item that changes nothing.
    EXPECT_TRUE(ApplyOptItem(&item, c.position, &param_));
    c.check(Private());
    if (c.jobKey != nullptr) {
      EXPECT_EQ(JobInfo(c.jobKey), c.jobValue);
    }
  }
  // The public DEVMODE and the settings file are not put back between rows, so the copies row's 12
  // and the paper row's 7 are still there after the loop. PaperSize is checked here because a row
  // has room for one key only, and the paper row uses it for ZoomPaperSize.
  EXPECT_EQ(publicDM_.dmCopies, 12);
  EXPECT_EQ(JobInfo(u"PaperSize"), u"7");
}

TEST_F(DocOptions, SetActiveAppliesTheTreeAndShowsThePrivatePartAgain) {
  SetDriverItems({1});
  Fill();
  // Another page changed the private part since the items were filled.
  OEMDEV record = Private();
  // Written to the record only; the plug-in's items still show what Fill gave them until the page
  // becomes active.
  record.Brightness = 4;
  record.Rotate180 = 1;
  record.EncodeInto(privateDM_);
  // A copy of the driver's item, apart from the plug-in's own two, which the callback reaches
  // through param_.
  std::vector<OPTITEM> tree = {driverItems_[0]};
  tree[0].Sel = 1;

  EXPECT_EQ(Callback(CPSUICB_REASON_SETACTIVE, nullptr, 0, &tree), 1);
  // The tree's selection goes into the private part: orientation selection 1 is stored as 2.
  EXPECT_EQ(Private().Orientation, 2);
  // The other direction: the plug-in's items take over the Brightness and Rotate180 that were
  // written after Fill.
  EXPECT_EQ(oemItems_[0].Sel, 4);
  EXPECT_EQ(oemItems_[1].Sel, 1);
  // Both items carry the changed mark, which tells the property sheet to draw them again.
  EXPECT_NE(oemItems_[0].Flags & OPTIF_CHANGED, 0u);
  EXPECT_NE(oemItems_[1].Flags & OPTIF_CHANGED, 0u);
}

}  // namespace
