// Small watermark files of the UI plug-in's format for the page tests: a
// 62-byte one-bit bitmap header (width at byte 18, height at byte 22) and
// the rows, bit 1 = black, in the data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "platform/win/files.h"
#include "tests/drv2k/support/data_folder.h"

inline std::u16string WatermarkPath(const std::u16string& name) { return std::u16string(kDataFolder) + u"\\" + name; }

// The header claims width x height; the rows are written as given.
inline void WriteWatermarkFile(const std::u16string& name, LONG width, LONG height, const std::vector<BYTE>& rows) {
  std::vector<BYTE> bytes(62, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe<DWORD>(bytes, 2, static_cast<DWORD>(62 + rows.size()));
  PutLe<DWORD>(bytes, 10, 62);
  PutLe<DWORD>(bytes, 14, 40);
  PutLe<LONG>(bytes, 18, width);
  PutLe<LONG>(bytes, 22, height);
  PutLe<WORD>(bytes, 26, 1);
  PutLe<WORD>(bytes, 28, 1);
  PutLe<DWORD>(bytes, 58, 0x00FFFFFF);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  HANDLE file = CreateFileW(WatermarkPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

inline bool WatermarkFileExists(const std::u16string& name) {
  return GetFileAttributesW(WatermarkPath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
