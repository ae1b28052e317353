// The wizard's pages: where Next and Back lead after the presence probes,
// the boxes of page 3 and its search for the USB printer, the restart of
// page 5 and the colours of every page.
#include <gtest/gtest.h>

#include "platform/devices/sim/driver_store.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sim/paint.h"
#include "platform/win/security/token.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/sim/other_windows.h"
#include "tests/setup/support/wizard_machine.h"

namespace {

using WizardPages = WizardMachine;

// A probe leaves 0 for absent, 1 for present or, as here, the Win32 error of a printer query that
// could not reach the spooler.
constexpr DWORD RPC_S_SERVER_UNAVAILABLE = 1722;

// Next on the first page skips the choice between adding and uninstalling (index 1) when both
// probes answer 0, since there is nothing to uninstall. Back from index 2 does not retrace that
// path but compares the probes: with 1 and 1 it leads to index 0 although Next came through index
// 1, and with the same error code twice it leads to index 1.
TEST_F(WizardPages, FirstNextFollowsTheProbesAndBackFromPageThreeTheBothEqualRule) {
  struct Case {
    const char* name;
    bool local, network, spoolerFails;
    int afterNext;  // page index
    int probedLocal, probedNetwork;
    bool localBoxEnabled;  // on page 3 in add mode
    int afterBack;         // from page 3
  } cases[] = {
      {"nothing installed", false, false, false, 2, 0, 0, true, 0},
      {"local only", true, false, false, 1, 1, 0, false, 1},
      {"network only", false, true, false, 1, 0, 1, true, 1},
      {"both", true, true, false, 1, 1, 1, false, 0},
      {"probes fail", false, false, true, 1, static_cast<int>(RPC_S_SERVER_UNAVAILABLE),
       static_cast<int>(RPC_S_SERVER_UNAVAILABLE), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A root per case starts without the printers and the hung spooler of the case before.
    ScopedMachineRoot root;
    SetSimulatedLocale(1025);
    if (c.local) {
      ASSERT_TRUE(SpoolerAddPrinter({u"Mine", u"D4710LW", u"USB001", 0, {}}));
    }
    if (c.network) {
      ASSERT_TRUE(SpoolerAddPrinter({u"Net", u"D4710LW_NET", u"192.168.1.20", 0, {}}));
    }
    if (c.spoolerFails) HangSpooler();
    CInstallSheet& sheet = Sheet();
    // The clock belongs to the fixture and keeps the pauses of earlier cases, so this case's
    // pauses are counted from here.
    const size_t sleepsBefore = clock_.Sleeps().size();
    Run([&](CDialog& d) {
      EXPECT_EQ(Buttons(), "-N");
      Click(d, ID_WIZNEXT);
      EXPECT_EQ(ActivePage(), c.afterNext);
      EXPECT_EQ(sheet.LocalPrinterPresent, c.probedLocal);
      EXPECT_EQ(sheet.NetPrinterPresent, c.probedNetwork);
      EXPECT_EQ(SleepsSince(sleepsBefore),
                std::vector<DWORD>{5000});
      // With no mode chosen yet Next stays disabled; the click on Add sets mode 1 and enables it.
      if (c.afterNext == 1) {
        EXPECT_EQ(sheet.Mode, 0);
        EXPECT_EQ(Buttons(), "B-");
        EXPECT_EQ(Text(IDC_ADD), u"add");
        EXPECT_EQ(Text(IDC_UNINSTALL), u"del");
        Click(d, IDC_ADD);
        EXPECT_EQ(Buttons(), "BN");
        Click(d, ID_WIZNEXT);
      }
      // When index 1 was skipped nobody clicked Add, so the first page's Next must have set add
      // mode itself.
      EXPECT_EQ(sheet.Mode, 1);
      ASSERT_EQ(ActivePage(), 2);
      EXPECT_EQ(Text(IDC_LOCAL), u"inslocalp");
      EXPECT_EQ(Text(IDC_NETWORK), u"insnetp");
      // In add mode a non-zero local probe disables the box, so an error code such as 1722 counts
      // like an installed printer here.
      EXPECT_EQ(sheet.Page3.GetDlgItem(IDC_LOCAL)->IsWindowEnabled() != FALSE, c.localBoxEnabled);
      EXPECT_EQ(Buttons(), "B-");
      Click(d, ID_WIZBACK);
      EXPECT_EQ(ActivePage(), c.afterBack);
    });
  }
}

// Before it probes, Next starts a stopped spooler and lets the device tree
// catch up: a printer plugged in while the machine was off gets its queue
// from the staged driver, and the probe finds it.
TEST_F(WizardPages, FirstNextStartsTheSpoolerAndUpdatesTheDevicesBeforeTheProbes) {
  WriteDriverPackage();
  ASSERT_TRUE(StageDriverPackage(kPackageInfW));
  // This records the printer as attached without enumerating it, unlike Plug, so no queue exists
  // until Next updates the device tree. The driver is staged beforehand, so the update finds one
  // to install.
  ASSERT_TRUE(SaveAttachedHardware(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
  CInstallSheet& sheet = Sheet();
  Run([&](CDialog& d) {
    Click(d, ID_WIZNEXT);
    EXPECT_EQ(sheet.LocalPrinterPresent, 1);
    EXPECT_EQ(sheet.NetPrinterPresent, 0);
    EXPECT_EQ(ActivePage(), 1);
  });
  EXPECT_TRUE(ServiceRunning(u"Spooler"));
}

TEST_F(WizardPages, BackFromPageThreeWithMixedOrFailedProbes) {
  // Both equal means both 0 or both 1; an error code is neither.
  struct Case {
    int local, network, back;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {5, 5, 1}, {1, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.local) + "/" + std::to_string(c.network));
    // Starting at index 2 skips the first page's probes, so the mode and the probe results have to
    // be set by hand.
    CInstallSheet& sheet = Sheet(2);
    sheet.Mode = 1;
    sheet.LocalPrinterPresent = c.local;
    sheet.NetPrinterPresent = c.network;
    Run([&](CDialog& d) {
      Click(d, ID_WIZBACK);
      EXPECT_EQ(ActivePage(), c.back);
    });
  }
}

// Setting one box clears the other while both are enabled. In add mode with a local printer
// present, the local box is disabled and keeps its earlier choice, so the network box joins it and
// the description becomes "forlocalp" followed by "fornetp". In uninstall mode the network box is
// hidden, yet stays enabled when a network printer was found.
TEST_F(WizardPages, PageThreeBoxesAreExclusiveOnlyWhileBothAreEnabled) {
  struct Case {
    const char* name;
    int mode, localPresent, netPresent, earlierLocal;
    std::vector<int> clicks;
    bool local, network;       // boxes afterwards
    bool networkShown, networkEnabled;
    const char16_t* localCaption;
    const char16_t* description;
    std::string buttons;
  } cases[] = {
      {"add: local then network", 1, 0, 0, 0, {IDC_LOCAL, IDC_NETWORK}, false, true, true, true, u"inslocalp",
       u"fornetp", "BN"},
      {"add: network then local", 1, 0, 1, 0, {IDC_NETWORK, IDC_LOCAL}, true, false, true, true, u"inslocalp",
       u"forlocalp", "BN"},
      {"add: local disabled but set stays", 1, 1, 0, 1, {IDC_NETWORK}, true, true, true, true, u"inslocalp",
       u"forlocalpfornetp", "BN"},
      {"add: cleared again", 1, 0, 0, 0, {IDC_LOCAL, IDC_LOCAL}, false, false, true, true, u"inslocalp", u"", "B-"},
      {"uninstall: only local offered", 2, 1, 0, 0, {IDC_LOCAL}, true, false, false, false, u"uninslocalp",
       u"forlocalp", "BN"},
      {"uninstall: network kept enabled", 2, 1, 1, 0, {}, false, false, false, true, u"uninslocalp", u"", "B-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CInstallSheet& sheet = Sheet(2);
    sheet.Mode = c.mode;
    sheet.LocalPrinterPresent = c.localPresent;
    sheet.NetPrinterPresent = c.netPresent;
    // The page takes its boxes from these members when it is shown, so an earlier choice has to be
    // in place before the sheet runs.
    sheet.Page3.InstallLocal = c.earlierLocal;
    Run([&](CDialog& d) {
      // Clicks reach hidden or disabled boxes only through their handlers.
      for (int id : c.clicks) {
        auto* box = dynamic_cast<CButton*>(sheet.Page3.GetDlgItem(id));
        // An automatic check box changes its state before it sends BN_CLICKED; the toggle and the
        // direct call to the handler keep that order.
        box->SetCheck(box->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        sheet.Page3.OnCmdMsg(id, BN_CLICKED);
        DispatchQueuedMessages();
      }
      EXPECT_EQ(Checked(IDC_LOCAL), c.local);
      EXPECT_EQ(Checked(IDC_NETWORK), c.network);
      EXPECT_EQ(sheet.Page3.InstallLocal, c.local ? 1 : 0);
      EXPECT_EQ(sheet.Page3.InstallNetwork, c.network ? 1 : 0);
      EXPECT_EQ(sheet.Page3.GetDlgItem(IDC_NETWORK)->IsWindowVisible() != FALSE, c.networkShown);
      EXPECT_EQ(sheet.Page3.GetDlgItem(IDC_NETWORK)->IsWindowEnabled() != FALSE, c.networkEnabled);
      EXPECT_EQ(Text(IDC_LOCAL), c.localCaption);
      // The case without clicks leaves the description unchecked; its table entry is a
      // placeholder.
      if (!c.clicks.empty()) {
        EXPECT_EQ(Text(IDC_DESCRIPTION), c.description);
      }
      EXPECT_EQ(Buttons(), c.buttons);
      (void)d;
    });
  }
}

TEST_F(WizardPages, ChoicesSurviveBackAndNext) {
  CInstallSheet& sheet = Sheet(1);
  sheet.Mode = 1;
  // Set against the network probe's untouched value, this makes the two unequal, so Back leads to
  // index 1 and not to the first page.
  sheet.LocalPrinterPresent = 1;
  Run([&](CDialog& d) {
    Click(d, ID_WIZNEXT);
    Click(d, IDC_NETWORK);
    Click(d, ID_WIZBACK);
    EXPECT_EQ(ActivePage(), 1);
    EXPECT_EQ(Buttons(), "BN");  // a mode is chosen
    Click(d, ID_WIZNEXT);
    EXPECT_TRUE(Checked(IDC_NETWORK));
    EXPECT_EQ(Buttons(), "BN");
  });
}

TEST_F(WizardPages, NothingChosenWarnsAndStays) {
  CInstallSheet& sheet = Sheet(2);
  sheet.Mode = 2;
  Run([&](CDialog&) {
    // Next is not offered without a choice; its handler still checks.
    EXPECT_EQ(Buttons(), "B-");
    // In a property page -1 from OnWizardNext keeps the wizard where it is.
    EXPECT_EQ(sheet.Page3.OnWizardNext(), -1);
    DispatchQueuedMessages();
    // Cancel still works and Next is still off, so the refused step has not left the sheet in the
    // state of a running job.
    EXPECT_TRUE(Enabled(IDCANCEL));
    EXPECT_EQ(Buttons(), "B-");
  });
  ASSERT_EQ(host_.messageBoxes.size(), 1u);
  EXPECT_EQ(host_.messageBoxes[0].text, u"nosel");
  EXPECT_EQ(host_.messageBoxes[0].caption, u"Setup");
  EXPECT_EQ(host_.messageBoxes[0].type, MB_ICONWARNING);
}

TEST_F(WizardPages, UninstallPassesWithTheHiddenNetworkChoiceAlone) {
  CInstallSheet& sheet = Sheet(2);
  sheet.Mode = 2;
  // The choice is set directly, as no click could reach the hidden box. It satisfies the check for
  // a selection although the local box is clear.
  sheet.Page3.InstallNetwork = 1;
  Run([&](CDialog& d) {
    Click(d, ID_WIZNEXT);
    EXPECT_EQ(ActivePage(), 3);
    // On the job's page Cancel is disabled, so the user cannot leave through it.
    EXPECT_FALSE(Enabled(IDCANCEL));
  });
  EXPECT_TRUE(host_.messageBoxes.empty());
}

// A printer that is already enumerated is found without a pause. Otherwise the search takes two
// pauses of 5000 ms around the re-enumeration and closes a window whose title equals the findfw
// text, whatever the case: "FindFW" goes for "findfw", "Printers" stays. An empty findfw closes
// nothing, not even a window with an empty title. If the printer is still missing, the page warns
// and stays.
TEST_F(WizardPages, UsbSearchWaitsClosesTheNewHardwareWindowAndWarns) {
  struct Case {
    const char* name;
    bool plugged;           // enumerated before page 3
    bool attachedLater;     // attached, found by the re-enumeration
    const char16_t* open;   // a window of another program, or null
    const char16_t* findfw;
    std::vector<DWORD> sleeps;
    std::vector<std::u16string> windowsAfter;
    int page;
  } cases[] = {
      {"found at once", true, false, nullptr, u"findfw", {}, {}, 3},
      {"found after re-enumeration, its window closed", false, true, nullptr, u"found NEW hardware", {5000, 5000}, {},
       3},
      {"never, a window of that title closed", false, false, u"FindFW", u"findfw", {5000, 5000}, {}, 2},
      {"never, another window left", false, false, u"Printers", u"findfw", {5000, 5000}, {u"Printers"}, 2},
      {"never, findfw empty closes nothing", false, false, u"", u"", {5000, 5000}, {u""}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    if (c.plugged) {
      Plug();
      // Its queue and scanner arrived without a driver.
      EXPECT_EQ(OtherProgramWindows(), std::vector<std::u16string>{u"Found New Hardware"});
      while (!OtherProgramWindows().empty()) CloseOtherProgramWindow(0);
    }
    if (c.attachedLater) {
      ASSERT_TRUE(SaveAttachedHardware(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
    }
    // The test is for null and not for an empty text, because one case opens a window whose title
    // is empty.
    if (c.open != nullptr) OpenOtherProgramWindow(c.open);
    // The texts are global and outlive the case's root, so every case sets this one anew.
    SetText(IT_findfw, c.findfw);
    host_.messageBoxes.clear();
    CInstallSheet& sheet = Sheet(2);
    sheet.Mode = 1;
    sheet.Page3.InstallLocal = 1;
    const size_t sleepsBefore = clock_.Sleeps().size();
    Run([&](CDialog& d) {
      Click(d, ID_WIZNEXT);
      EXPECT_EQ(ActivePage(), c.page);
      // After the warning the user may plug the printer in and try Next again.
      EXPECT_EQ(sheet.Page3.GetDlgItemTextW(IDC_SEARCH_STATUS), u"");
      // The button states are posted, so they apply after the queue has run; Next must be enabled
      // again for another try.
      if (c.page == 2) {
        DispatchQueuedMessages();
        EXPECT_EQ(Buttons(), "BN");
      }
    });
    // An empty list proves that the printer was found before any waiting began.
    EXPECT_EQ(SleepsSince(sleepsBefore), c.sleeps);
    EXPECT_EQ(OtherProgramWindows(), c.windowsAfter);
    if (c.page == 2) {
      ASSERT_EQ(host_.messageBoxes.size(), 1u);
      EXPECT_EQ(host_.messageBoxes[0].text, u"notfindas");
    } else {
      EXPECT_TRUE(host_.messageBoxes.empty());
    }
  }
}

// The restart box starts checked. Clearing it lets Finish end the sheet without a restart; when
// the shutdown privilege cannot be had, nothing is logged and the sheet stays open.
TEST_F(WizardPages, FinishRestartsUnlessTheBoxIsCleared) {
  // The machine's restart log: a forced reboot (EWX_REBOOT 0x2 | EWX_FORCE
  // 0x4) for a hardware reason (SHTDN_REASON_MAJOR_HARDWARE).
  const std::vector<std::string> restarted = {"restart flags=0x6 reason=0x00010000"};
  struct Case {
    const char* name;
    bool clear, withhold;
    bool ended;
    std::vector<std::string> log;
  } cases[] = {
      {"cleared", true, false, true, {}},
      {"checked", false, false, true, restarted},
      {"privilege withheld", false, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    // A fresh token keeps a privilege enabled or withheld in one case from reaching the next; the
    // reset after the loop does the same for later tests.
    ResetTokenForTesting();
    WithholdPrivilege(SE_SHUTDOWN_NAME, c.withhold);
    Sheet(4);
    Run([&](CDialog& d) {
      EXPECT_TRUE(Checked(IDC_RESTART));
      EXPECT_EQ(Text(IDC_RESTART), u"restart");
      EXPECT_FALSE(Visible(IDCANCEL));
      EXPECT_TRUE(Visible(ID_WIZFINISH));
      EXPECT_EQ(sheet_->CDialog::GetDlgItemTextW(ID_WIZFINISH), u"fin");
      if (c.clear) SetChecked(d, IDC_RESTART, false);
      Click(d, ID_WIZFINISH);
      EXPECT_EQ(d.IsEnded(), c.ended);
    });
    EXPECT_EQ(RestartLog(), c.log);
  }
  ResetTokenForTesting();
}

// Five pages share four step captions: indexes 1 and 2 both belong to the select step, so current
// names IDC_STEP_SELECT twice.
TEST_F(WizardPages, EveryPageColoursItsOwnStepWhiteTheOthersGrey) {
  // A COLORREF holds its bytes as blue, green, red, but these three values have equal channels and
  // read the same either way.
  constexpr COLORREF kWhite = 0xFFFFFF, kGrey = 0xC3C3C3, kBlack = 0;
  const int steps[] = {IDC_STEP_WELCOME, IDC_STEP_SELECT, IDC_STEP_INSTALL, IDC_STEP_FINISH};
  const int current[] = {IDC_STEP_WELCOME, IDC_STEP_SELECT, IDC_STEP_SELECT, IDC_STEP_INSTALL, IDC_STEP_FINISH};
  // A label, a box and the page: black on white.
  const int plain[] = {IDC_MODEL, IDC_ADD, IDC_SEARCH_STATUS, IDC_STATUS_LINE, IDC_RESTART};
  CInstallSheet& sheet = Sheet();
  Run([&](CDialog&) {
    for (int index = 0; index < 5; ++index) {
      SCOPED_TRACE(index);
      // Pages are shown directly rather than through Next, so no probe or USB search has to
      // succeed first.
      sheet.SetActivePage(index);
      CPropertyPage& page = *sheet.GetActivePage();
      for (int step : steps) {
        const PaintColours colours = AskPaintColours(*page.GetDlgItem(step));
        EXPECT_FALSE(colours.byDefault);
        EXPECT_EQ(colours.bkMode, TRANSPARENT);
        EXPECT_EQ(colours.textColor, step == current[index] ? kWhite : kGrey) << step;
        // A null brush leaves the background unpainted, and with the transparent mode whatever
        // lies behind the caption shows through.
        EXPECT_EQ(colours.brush.lbStyle, BS_NULL);
      }
      for (CWnd* window : {page.GetDlgItem(plain[index]), static_cast<CWnd*>(&page)}) {
        const PaintColours colours = AskPaintColours(*window);
        EXPECT_FALSE(colours.byDefault);
        EXPECT_EQ(colours.bkMode, TRANSPARENT);
        EXPECT_EQ(colours.textColor, kBlack);
        EXPECT_EQ(colours.brush.lbStyle, BS_SOLID);
        EXPECT_EQ(colours.brush.lbColor, kWhite);
      }
      // The sheet's buttons paint as the library does.
      EXPECT_TRUE(AskPaintColours(*sheet.CDialog::GetDlgItem(ID_WIZNEXT)).byDefault);
    }
  });
  // The captions' font: bold, 16 pixels, sans-serif, no face.
  LOGFONTW font{};
  // DoModal has returned by now, but the fixture still holds the sheet, and its page must still
  // give out the control's font.
  CFont* captionFont = sheet.Page1.GetDlgItem(IDC_STEP_WELCOME)->GetFont();
  ASSERT_NE(captionFont, nullptr);
  ASSERT_NE(GetObjectW(captionFont->GetSafeHandle(), sizeof font, &font), 0);
  // A positive height asks for the cell height; a negative one would mean the character height.
  EXPECT_EQ(font.lfHeight, 16);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(font.lfPitchAndFamily, FF_SWISS);
  // Without a face name the system picks a font by family and character set, so FF_SWISS decides
  // the look.
  EXPECT_EQ(font.lfFaceName[0], 0);
}

}  // namespace
