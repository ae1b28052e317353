// The processes running on the machine: snapshots of them, opening one by
// its id and ending it.
#pragma once

#include "platform/win/types.h"

constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;
constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

struct PROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
};
using LPPROCESSENTRY32W = PROCESSENTRY32W*;

// The pseudo handle of the running process.
HANDLE GetCurrentProcess();

// Only TH32CS_SNAPPROCESS; the snapshot is closed with CloseHandle.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// dwSize must be set; ERROR_NO_MORE_FILES past the last. szExeFile is the
// image's file name as it is on disk.
BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
// ERROR_INVALID_PARAMETER for an id that runs no process. A wait on the
// handle ends when the process has ended.
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
// Needs PROCESS_TERMINATE.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
