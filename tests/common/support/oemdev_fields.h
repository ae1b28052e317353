// The private DEVMODE part's fields as the record's format lays them out in
// both layouts, for tests that check records byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/oemdev.h"

enum class TakeIn { None, Clamped, Text };

struct FieldRow {
  std::string name;
  size_t x86;
  size_t x64;
  size_t width;
  bool copied;  // part of the set a record takes over from another
  TakeIn takeIn;
  // The field (its first element for arrays) as decoded.
  std::function<int64_t(const OEMDEV&)> value;
};

// Width of the value the accessor gives: the field, or one 16-bit element.
size_t ValueWidth(const FieldRow& row);

const std::vector<FieldRow>& OemDevFieldRows();
