// The USB channel to the printer: finds the attached printer of a model by
// its hardware ids and moves one command and one reply through its pipes.
#pragma once

#include "platform/win/types.h"

constexpr int kPipeWrite = 1;
constexpr int kPipeRead = 2;

// Time the read pipe waits for a reply, and a pending write for its end.
constexpr DWORD kReadTimeoutMs = 10000;
constexpr DWORD kWriteTimeoutMs = 1000;

// One per exchange, cleared before use; a null handle means "not open".
struct UsbPipeChannel {
  HANDLE writeHandle = nullptr;
  HANDLE readHandle = nullptr;
  WCHAR writePipePath[MAX_PATH] = {};
  WCHAR readPipePath[MAX_PATH] = {};
  BOOL deviceFound = FALSE;
};

// True when a present printer's first hardware id holds "VID_<vid>" and
// "PID_<pid>" (either case) and its device opens; the pipe paths are set then.
bool FindUsbPrinter(UsbPipeChannel& channel, const WCHAR* vid, const WCHAR* pid);
// which: kPipeWrite or kPipeRead. Closes that pipe first when it is open.
bool OpenUsbPipes(UsbPipeChannel& channel, int which);
// True when every byte was written (at most three write calls).
bool WriteUsbPipe(UsbPipeChannel& channel, const BYTE* bytes, DWORD count);
// Bytes received on the open read pipe, 0 when nothing arrived in time.
DWORD ReadUsbPipe(UsbPipeChannel& channel, BYTE* buffer, DWORD size);
// Opens the read pipe, reads once and closes it; 0 without a found device.
DWORD ReadUsbReply(UsbPipeChannel& channel, BYTE* buffer, DWORD size);
// Closes whichever pipe is open; the exchanges call it on every way out.
void CloseUsbPipe(HANDLE& handle);
