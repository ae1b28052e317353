// Lines and "Key=Value" entries of the plain-text state files kept under
// the machine root.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The lines of a text without their line ends. Every carriage return at a
// line's end belongs to its line end, so that a value read back never keeps
// one and a file written with CR LF reads as one written with LF. A text
// that ends with a line feed has no empty last line.
std::vector<std::string_view> TextLines(std::string_view text);

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

// A line split at its first '='; nothing for a line without one.
std::optional<KeyValue> SplitKeyValue(std::string_view line);
