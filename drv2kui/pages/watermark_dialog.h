// The modal "Watermark" dialog: it edits the text watermark of the page's
// private DEVMODE part with a live preview, and writes the watermark files
// when confirmed.
#pragma once

#include "common/oemdev.h"
#include "platform/unidrv/oemui.h"

constexpr int IDC_WM_PREVIEW = 1294;
constexpr int IDC_WM_FIRST_ONLY = 1295;
constexpr int IDC_WM_TEXT = 1297;
constexpr int IDC_WM_FONT_NAME = 1299;
constexpr int IDC_WM_FONT_SETTINGS = 1300;
constexpr int IDC_WM_SIZE = 1302;
constexpr int IDC_WM_SIZE_SCROLL = 1303;
constexpr int IDC_WM_INTENSITY = 1308;
constexpr int IDC_WM_INTENSITY_SCROLL = 1309;
constexpr int IDC_WM_UNDERLINE = 1311;
constexpr int IDC_WM_BOLD = 1312;
constexpr int IDC_WM_ITALIC = 1313;
constexpr int IDC_WM_ANGLE = 1324;
constexpr int IDC_WM_ANGLE_SCROLL = 1325;
constexpr int IDC_WM_DEFAULT = 1336;

// The most characters of a watermark text.
constexpr size_t WM_TEXT_MAX = 20;

INT_PTR WaterMarkDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void SetWaterMarkDlgDisplay(HWND hDlg);
// The font chooser on the options' face, size, style and colour; they take
// the choice, and stay on Cancel.
void ChooseTextFont(HWND hDlg, PRINTINGOPTIONS& options);
void PreviewWaterMarkText(const DRAWITEMSTRUCT* item, const OEMDEV& record);
