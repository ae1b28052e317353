/*
 * Forwards texts and bar positions to whichever controls the driver object holds; textId indexes
 * g_InstallTexts unchecked, so it must be a valid IT_ slot.
 */
#include "setup/driver_progress.h"

#include "setup/install_texts.h"

void ShowStatus(const CDriver& driver, int textId) {
  if (driver.StatusStatic) driver.StatusStatic->SetWindowTextW(g_InstallTexts[textId]);
}

void ClearStatusLines(const CDriver& driver) {
  for (CWnd* line : {driver.StatusStatic, driver.DetailStatic1, driver.DetailStatic2}) {
    if (line) line->SetWindowTextW(u"");
  }
}

void ShowProgress(const CDriver& driver, int percent) {
  if (driver.ProgressBar) driver.ProgressBar->SetPos(percent);
}
