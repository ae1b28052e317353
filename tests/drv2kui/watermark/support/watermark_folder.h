// The data folder of a fresh test machine, the watermark files in it read
// back, and their pictures seen the way they were drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "drv2kui/watermark/watermark_table.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/drv2k/support/data_folder.h"
#include "tests/support/file_size_limit.h"

inline std::u16string WaterMarkPath(std::u16string_view name) {
  return std::u16string(kDataFolder) + u"\\" + std::u16string(name);
}

// The file's bytes; nothing when it is missing.
inline std::optional<std::string> WaterMarkBytes(std::u16string_view name) {
  const auto host = MapWindowsPath(WaterMarkPath(name));
  if (!host || !std::filesystem::exists(*host)) return std::nullopt;
  return ReadHostFile(*host);
}

// Every name in the data folder.
inline std::vector<std::string> DataFolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(*MapWindowsPath(std::u16string_view(kDataFolder))))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A watermark file's picture addressed as drawn: (x, y) from the top left
// of the drawn surface. The file reverses the columns; a turned file stores
// the drawn top row first, a mirrored one the drawn bottom row.
struct DrawnPicture {
  std::string bytes;
  LONG width, height;
  WaterMarkOrder order;

  bool Black(LONG x, LONG y) const {
    const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    const LONG stored = order == WaterMarkOrder::Turned ? y : height - 1 - y;
    const LONG bit = width - 1 - x;
    const BYTE b = static_cast<BYTE>(bytes[62 + static_cast<size_t>(stored) * rowBytes + static_cast<size_t>(bit) / 8]);
    return (b >> (7 - bit % 8)) & 1;
  }
  // The smallest box of black pixels, right and bottom exclusive; all 0
  // when the picture is white. Walks the stored bytes, skipping white ones.
  RECT InkBox() const {
    const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    RECT box{width, height, 0, 0};
    for (LONG stored = 0; stored < height; ++stored) {
      const LONG y = order == WaterMarkOrder::Turned ? stored : height - 1 - stored;
      for (size_t i = 0; i < rowBytes; ++i) {
        const BYTE b = static_cast<BYTE>(bytes[62 + static_cast<size_t>(stored) * rowBytes + i]);
        for (int k = 0; b != 0 && k < 8; ++k) {
          if (((b >> (7 - k)) & 1) == 0) continue;
          const LONG x = width - 1 - static_cast<LONG>(i * 8 + static_cast<size_t>(k));
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
      }
    }
    return box.right == 0 ? RECT{0, 0, 0, 0} : box;
  }
  int BlackIn(LONG left, LONG top, LONG side) const {
    int n = 0;
    for (LONG y = top; y < top + side; ++y)
      for (LONG x = left; x < left + side; ++x) n += Black(x, y);
    return n;
  }
};

inline DrawnPicture ReadPicture(const WaterMarkFile& file) {
  auto bytes = WaterMarkBytes(file.name);
  EXPECT_TRUE(bytes.has_value()) << std::string(file.name, file.name + std::char_traits<char16_t>::length(file.name));
  return {bytes.value_or(std::string()), file.width, file.height, file.order};
}

// A fresh machine with the data folder made.
struct WaterMarkMachine {
  ScopedMachineRoot root;
  WaterMarkMachine() { CreateDataFolder(); }
};
