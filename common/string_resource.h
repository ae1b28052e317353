// Names of the plug-in's pages and items, and texts of its dialog controls,
// from the text files.
#pragma once

#include "common/text_files.h"
#include "platform/win/types.h"

// The name of a page or item (index: 2 Other Settings, 4 image processing,
// 6 180-degree rotation, 7 user-defined sizes, 9 About) in a block of
// `heap` that the caller owns from then on; null when no block can be had or
// the name is empty. Pages follow the configured language, the items the
// language of the system default locale.
LPWSTR GetStringResource(const SharedBuildTable& names, HANDLE heap, int index, int id);

// Replaces the control's text by the DLG_MSG value of I<id>; a missing key
// leaves it as it is.
void SetDlgTextFromRes(HWND page, int id);
