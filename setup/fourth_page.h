// Page 4 of the wizard: the progress of the installation or removal job,
// which runs once from a timer soon after the page appears.
#pragma once

#include <string>
#include <vector>

#include "setup/install_page.h"

constexpr int IDC_TOP_LINE = 1030;
constexpr int IDC_STATUS_LINE = 1029;
constexpr int IDC_DETAIL_LINE1 = 1015;
constexpr int IDC_DETAIL_LINE2 = 1016;
constexpr int IDC_PROGRESS = 1004;
constexpr UINT_PTR kJobTimer = 0;
constexpr UINT kJobDelayMs = 100;

class CDriver;
class CPrintDriver;

// The job's four results; each starts as "not run".
constexpr DWORD kStepNotRun = 0xFFFFFFFF;
struct JobResults {
  DWORD localInstall = kStepNotRun;
  DWORD networkInstall = kStepNotRun;
  DWORD localRemoval = kStepNotRun;
  DWORD networkRemoval = kStepNotRun;
};

class C4thPage : public CInstallPage {
 public:
  C4thPage() : CInstallPage(110, IDC_STEP_INSTALL) {}
  // No buttons and no Cancel; the job's timer starts.
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Timer 0 runs the job once, then offers Next.
  void OnTimer(UINT_PTR id) override;

  // The device entries chosen in the address dialog, in order.
  std::vector<std::u16string> ChosenDevices;
  // A step of the job failed: an installation that was rolled back (any
  // one of the network entries) or a removal.
  bool JobFailed = false;

 private:
  void RunJob();
  void DisableCancel();
  // Lets the driver object write the page's lines and move its bar.
  void Wire(CDriver& driver);
  void ResetProgress();
  void SetLine(int id, std::u16string_view text);
  // The verdict lines in order, a later one overwriting an earlier; a
  // successful network removal also takes the tools' shortcuts and the
  // monitor's files away.
  void ShowOutcome(const JobResults& results, CPrintDriver& local);
  // statusText < 0 leaves the status line.
  void ShowFailure(int statusText, int detailText, DWORD result);
};
