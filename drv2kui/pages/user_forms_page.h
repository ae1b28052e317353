// The user-defined paper sizes page: up to five named sizes kept as forms of
// the print server, entered in millimetres or inches.
#pragma once

#include <string_view>

#include "common/oemdev.h"
#include "platform/unidrv/oemui.h"

constexpr int IDC_FORM_LIST = 1172;
constexpr int IDC_FORM_NAME = 1174;
constexpr int IDC_FORM_WIDTH = 1176;
constexpr int IDC_FORM_WIDTH_SCROLL = 1177;
constexpr int IDC_FORM_WIDTH_RANGE = 1178;
constexpr int IDC_FORM_LENGTH = 1180;
constexpr int IDC_FORM_LENGTH_SCROLL = 1181;
constexpr int IDC_FORM_LENGTH_RANGE = 1182;
constexpr int IDC_UNIT_MM = 1184;
constexpr int IDC_UNIT_INCH = 1185;
constexpr int IDC_FORM_ADD = 1186;
constexpr int IDC_FORM_DELETE = 1187;

constexpr SHORT UNIT_MM = 0;
constexpr SHORT UNIT_INCH = 1;
constexpr DWORD CONVERT_WID = 1;
constexpr DWORD CONVERT_LEN = 2;
constexpr DWORD CONVERT_BOTH = 255;

// The most user sizes the page keeps.
constexpr SHORT USER_FORMS_MAX = 5;

INT_PTR UserFormsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// A size typed in the unit: 0.1 mm or 0.01 inch. Sums beyond the 16-bit
// range stop at its top, so that the clamp that follows holds.
SHORT ParseSizeText(SHORT unit, std::u16string_view text);
void Convert_MM_to_Inch(OEMDEV& record, DWORD flags);
void Convert_Inch_to_MM(OEMDEV& record, DWORD flags);
void Display_UserFormList(HWND hDlg, const OEMDEV& record);
void Display_UserDefined(HWND hDlg, OEMDEV& record, BOOL load);
void CheckUserDefinedName(OEMDEV& record);
BOOL AddUserForm(HANDLE hPrinter, OEMDEV& record, int slot);
BOOL DeleteUserForm(HANDLE hPrinter, OEMDEV& record, int slot);

// The page's working record, kept for the life of the plug-in.
OEMDEV& UserFormsRecord();
