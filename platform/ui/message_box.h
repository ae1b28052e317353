// Message boxes. Without a screen the host in force answers them: a script
// in tests, the person at the console in a program.
#pragma once

#include "platform/win/types.h"

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_RETRYCANCEL = 0x05;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_TYPEMASK = 0x0F;

// A null caption reads "Error", as on the platform.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// The class library's box: the caption is the application's name.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK);
