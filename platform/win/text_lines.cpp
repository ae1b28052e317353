#include "platform/win/sim/text_lines.h"

#include "platform/win/sim/record_file.h"
#include "platform/win/strings.h"

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<KeyValue> SplitKeyValue(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyValue{line.substr(0, equals), line.substr(equals + 1)};
}

std::vector<TextRecord> TextRecords(std::string_view text, std::string_view kind) {
  return RecordFile(text).Records(kind);
}

std::string RecordField(const TextRecord& record, std::string_view key) {
  for (const auto& [k, v] : record) {
    if (EqualsNoCase(k, key)) return v;
  }
  return {};
}

bool FitsOneLine(std::u16string_view text) { return text.find_first_of(u"\r\n") == std::u16string_view::npos; }
