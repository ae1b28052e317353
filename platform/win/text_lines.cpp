/*
 * Cuts text into lines, key-value pairs and records. Lines and pairs are views into the caller's
 * text, which must outlive them and stay unchanged; record values are copies. LinesWithEnds does
 * the splitting and keeps each line's ending, so that the text after the byte order mark can be
 * put together again byte for byte, while TextLines drops the endings.
 */
#include "platform/win/sim/text_lines.h"

#include "platform/win/sim/record_file.h"
#include "platform/win/strings.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kBlanks[] = " \t";

}  // namespace

std::string_view ByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(0, kByteOrderMark.size()) : std::string_view();
}

std::vector<EndedLine> LinesWithEnds(std::string_view text) {
  std::vector<EndedLine> lines;
  size_t start = ByteOrderMark(text).size();
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    const size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
    std::string_view content = text.substr(start, (feed == std::string_view::npos ? text.size() : feed) - start);
    while (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    // The ending takes the carriage returns too: "a\r\r\nb" gives "a" with "\r\r\n", then "b" with
    // an empty ending. A final line feed does not start another line.
    lines.push_back({content, text.substr(start + content.size(), next - start - content.size())});
    start = next;
  }
  return lines;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (const EndedLine& line : LinesWithEnds(text)) lines.push_back(line.content);
  return lines;
}

// Makes non-empty text end in a blank line: "a=1" gains two line feeds, "a=1\n" gains one, and
// "a=1\n\n" stays as it is. A last line of only spaces and tabs already counts as blank.
void StartNewSection(std::string& text) {
  if (text.empty()) return;
  if (!text.ends_with('\n')) text += '\n';
  // Taken after the append above, which may move the string's storage and leave an earlier view
  // dangling.
  std::string_view body(text);
  body.remove_suffix(1);
  while (body.ends_with('\r')) body.remove_suffix(1);
  const size_t feed = body.rfind('\n');
  const std::string_view last = feed == std::string_view::npos ? body : body.substr(feed + 1);
  if (last.find_first_not_of(" \t") != std::string_view::npos) text += '\n';
}

// Splits at the first equals sign, so "a=b=c" has the value "b=c". Blanks around the key go, but
// those before the value go only if the key was followed by one: "a = b" gives "b", while "a= b"
// gives " b". Blanks at the end of the value stay.
std::optional<KeyValue> SplitKeyValue(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = line.substr(0, equals);
  std::string_view value = line.substr(equals + 1);
  const size_t keyEnd = key.find_last_not_of(kBlanks);
  const bool spaced = keyEnd != std::string_view::npos && keyEnd + 1 < key.size();
  key = keyEnd == std::string_view::npos ? std::string_view() : key.substr(0, keyEnd + 1);
  // An empty key makes the search return npos; the minimum turns that into 0, since removing more
  // than the view holds is undefined.
  key.remove_prefix(std::min(key.find_first_not_of(kBlanks), key.size()));
  if (spaced) value.remove_prefix(std::min(value.find_first_not_of(kBlanks), value.size()));
  return KeyValue{key, value};
}

bool StartsAfterBlanks(std::string_view line, char c) {
  const size_t first = line.find_first_not_of(kBlanks);
  return first != std::string_view::npos && line[first] == c;
}

std::vector<TextRecord> TextRecords(std::string_view text, std::string_view kind) {
  return RecordFile(text).Records(kind);
}

// The first match wins, and a missing key looks the same as an empty value; RecordValues tells
// them apart.
std::string RecordField(const TextRecord& record, std::string_view key) {
  for (const auto& [k, v] : record) {
    if (EqualsNoCase(k, key)) return v;
  }
  return {};
}

std::vector<std::string> RecordValues(const TextRecord& record, std::string_view key) {
  std::vector<std::string> values;
  for (const auto& [k, v] : record) {
    if (EqualsNoCase(k, key)) values.push_back(v);
  }
  return values;
}

bool FitsOneLine(std::u16string_view text) { return text.find_first_of(u"\r\n") == std::u16string_view::npos; }

// Bytes that hold a null are refused, because a null-terminated string would end there and name
// something else.
std::optional<std::u16string> StoredName(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  return Utf8ToUtf16KeepingBytes(bytes);
}
