// The page bitmap file of a banded page: a one-bit bitmap header followed by
// the page's rows as the bands produce them, first row = top of the page,
// bit 1 = black. The file is the page buffer between the bands and the page
// assembly, not a picture for viewers (its height is positive all the same).
#pragma once

#include <span>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/win/types.h"

constexpr DWORD kMonoPageFileHeaderBytes = 14;
constexpr DWORD kMonoPageInfoHeaderBytes = 40;
constexpr DWORD kMonoPagePaletteBytes = 8;
constexpr DWORD kMonoPageHeaderBytes = kMonoPageFileHeaderBytes + kMonoPageInfoHeaderBytes + kMonoPagePaletteBytes;

// The 62 header bytes of a page width pixels wide (a multiple of 32) and
// height rows high.
std::vector<BYTE> MonoPageBmpHeader(LONG width, LONG height);

// Creates the file anew (replacing an older one) holding only the header.
BOOL CreateMonoPageBmp(LPCWSTR path, LONG width, LONG height);

// Appends rows at the end of the file. FALSE when the file is missing: a
// page whose header was never written is not begun by its rows.
BOOL AppendMonoPageRows(LPCWSTR path, std::span<const BYTE> rows);

// What the page assembly reads back: the headers as stored.
struct MonoPage {
  BITMAPFILEHEADER fileHeader{};
  BITMAPINFOHEADER infoHeader{};
  std::vector<BYTE> headerBytes;  // the 62 bytes as read
};

// Reads the whole file: its headers into page, every byte after them into
// the first bytes of rows, which is made at least minimum bytes long and is
// zero after what the file holds. The caller's buffer is reused as it is, so
// that no more than that tail is cleared. FALSE when the file is missing,
// cannot be opened or holds less than its header.
BOOL ReadMonoPageBmp(LPCWSTR path, MonoPage& page, std::vector<BYTE>& rows, size_t minimum);
