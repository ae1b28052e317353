// The "Other Settings" page: high precision, zoom and its ratio, and the
// controls the template keeps hidden (zoom paper and location, watermark).
#pragma once

#include "platform/unidrv/oemui.h"

constexpr int IDC_ZOOM_OPTIONS = 1133;
constexpr int IDC_ZOOM_PAPER_LIST = 1135;
constexpr int IDC_ZOOM_RATIO = 1137;
constexpr int IDC_ZOOM_SCROLL = 1138;
constexpr int IDC_LOCATION_UPPER_LEFT = 1142;
constexpr int IDC_LOCATION_CENTRE = 1143;
constexpr int IDC_WM_PRINTING = 1157;
constexpr int IDC_WM_EDIT = 1158;
constexpr int IDC_WM_PLACEMENT_0 = 1160;
constexpr int IDC_WM_PLACEMENT_1 = 1161;
constexpr int IDC_OTHER_DEFAULT = 1169;
constexpr int IDC_HIGH_PRECISION_ON = 1540;
constexpr int IDC_HIGH_PRECISION_OFF = 1541;

constexpr SHORT ZOOM_RATIO_MIN = 50;
constexpr SHORT ZOOM_RATIO_MAX = 150;

INT_PTR OtherOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void SetOtherDlgDispaly(HWND hDlg);
void EnableOtherDlgItems(HWND hDlg, int id, BOOL enable);
void GetHelpFilePath();
