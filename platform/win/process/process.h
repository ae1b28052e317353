// Starting programs and waiting for them: CreateProcessW, the shell's
// ShellExecuteW and ShellExecuteExW, and the exit code behind a process
// handle (WaitForSingleObject of sync.h waits on it). Programs do not run
// beside the caller on this machine: every start is recorded, and a program
// that the machine models has its effect on the machine at once
// (sim/started_programs.h), so a started process has ended by the time the
// call returns.
#pragma once

#include "platform/win/handles.h"
#include "platform/win/types.h"

constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;
static_assert(sizeof(STARTUPINFOW) == 104);

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Without applicationName the program is the command line's first word
// (quoted when it holds spaces). On success both handles of
// processInformation are the caller's to close. FALSE with
// ERROR_FILE_NOT_FOUND when there is no such program.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// STILL_ACTIVE while the process runs; ERROR_INVALID_HANDLE for a handle
// that is no process.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  union {
    HANDLE hIcon;
    HANDLE hMonitor;
  };
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;
static_assert(sizeof(SHELLEXECUTEINFOW) == 112);

// hInstApp answers as ShellExecuteW does; with SEE_MASK_NOCLOSEPROCESS
// hProcess is the started process, the caller's to close. FALSE with the
// last error set (ERROR_FILE_NOT_FOUND, ERROR_BAD_EXE_FORMAT) on failure.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);

// Answers a value above 32 on success, else 2 (file not found) or 31 (the
// program could not be started).
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT show);
