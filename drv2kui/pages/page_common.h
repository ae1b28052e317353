// What the plug-in's pages share: the sheet's parameter block kept in the
// page's window data, labels from the language's text file, and the note to
// the sheet that a page changed something.
#pragma once

#include <initializer_list>

#include "platform/unidrv/oemui.h"

// The block a page keeps in DWLP_USER, or null when the page's start
// failed for want of a public DEVMODE or a private part.
POEMUIPSPARAM PageParam(HWND hDlg);
// WM_INITDIALOG: keeps the block that the page description carries.
POEMUIPSPARAM KeepPageParam(HWND hDlg, LPARAM pageLParam);

struct LabelEntry {
  int id;
  const char16_t* key;
  const char16_t* builtIn;
};
// Each control's text from [LANG_MSG] of the configured language's text
// file, its built-in text without one.
void SetLabels(HWND hDlg, std::initializer_list<LabelEntry> labels);

// PSM_CHANGED to the sheet, which enables its Apply button.
void NotifySheetChanged(HWND hDlg);
void EnableItems(HWND hDlg, std::initializer_list<int> ids, BOOL enable);
