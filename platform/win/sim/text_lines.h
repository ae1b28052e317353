// Lines and "Key=Value" entries of the plain-text state files kept under
// the machine root.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

// A UTF-8 byte-order mark at the start of a text (an editor may save one);
// empty when the text has none. The readers below take it for nothing, and a
// store that writes the text back keeps it.
std::string_view ByteOrderMark(std::string_view text);

// The lines of a text without their line ends, after its byte-order mark.
// Every carriage return at a line's end belongs to its line end, so that a
// value read back never keeps one and a file written with CR LF reads as one
// written with LF. A text that ends with a line feed has no empty last line.
std::vector<std::string_view> TextLines(std::string_view text);

// The same lines each with its own line end ("\n", "\r\n", ..., or nothing
// for a last line without one), so that a text can be written back as it was.
struct EndedLine {
  std::string_view content;
  std::string_view end;
};
std::vector<EndedLine> LinesWithEnds(std::string_view text);

// Ends a text that is being written with a line end and then a blank line,
// unless it is empty or its last line is blank already: a new section set off
// from what comes before it.
void StartNewSection(std::string& text);

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

// A line split at its first '='; nothing for a line without one. The key is
// read without the blanks around it. Blanks between the key and the '='
// are a person's spaced layout ("Name = Office"), and then the blanks after
// the '=' are layout too; with none there ("Name= Office", as the stores
// write every line) the value is all that follows the '=', so that a value
// that starts with a blank reads back as it was written. The value is a view
// of the line, where it starts in it.
std::optional<KeyValue> SplitKeyValue(std::string_view line);
// Whether a line's first non-blank character is c.
bool StartsAfterBlanks(std::string_view line, char c);

// A value that is a decimal number of Number and nothing else; nothing for
// any other text.
template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Bytes as two lower-case hex digits each, and back: nothing for a text of
// odd length or with anything but hex digits in it.
template <class Bytes>
std::string HexText(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xF]);
  }
  return text;
}
template <class Bytes>
std::optional<Bytes> HexBytes(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned char b = 0;
    if (std::from_chars(text.data() + i, text.data() + i + 2, b, 16).ptr != text.data() + i + 2) return std::nullopt;
    bytes.push_back(static_cast<typename Bytes::value_type>(b));
  }
  return bytes;
}

// One record per "[Kind]" line of a state file (the kind matched without
// regard to case), with the "Key=Value" lines below it; lines under other
// headers are not part of any record (see record_file.h).
using TextRecord = std::vector<std::pair<std::string, std::string>>;
std::vector<TextRecord> TextRecords(std::string_view text, std::string_view kind);
// The value of the first key of record that is key without regard to case;
// empty when it has none.
std::string RecordField(const TextRecord& record, std::string_view key);
// The values of every key of record that is key without regard to case, in
// order: the entries of a list.
std::vector<std::string> RecordValues(const TextRecord& record, std::string_view key);

// Every name is one line of the state files: a text with a line break
// would start lines of its own there.
bool FitsOneLine(std::u16string_view text);

// A name as a state file holds it, with its bytes as they are
// (Utf8ToUtf16KeepingBytes), so that names a person wrote in another encoding
// are matched, and written back, by those bytes; nothing for a name with a
// NUL in it, which no program could be handed whole.
std::optional<std::u16string> StoredName(std::string_view bytes);
