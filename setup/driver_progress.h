// What the driver operations show on the progress page: the status line by
// its installer text, the two detail lines and the bar. A control the user
// has not given is skipped.
#pragma once

#include "setup/driver.h"

void ShowStatus(const CDriver& driver, int textId);
void ClearStatusLines(const CDriver& driver);
void ShowProgress(const CDriver& driver, int percent);
