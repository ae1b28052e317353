// The text of one profile (INI) file, kept line by line as it was read so
// that a write changes only the lines it must: every other line keeps its
// bytes, its line ending and its place, whatever it holds (comments, blank
// lines, lines without "=", undecodable bytes).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileText {
 public:
  // Any bytes parse: UTF-16 (little or big endian) when they begin with its
  // byte-order mark, UTF-8 otherwise. Empty text is a new UTF-8 file.
  static ProfileText Parse(std::string bytes);
  std::string Serialize() const;

  std::vector<std::u16string> SectionNames() const;
  // Key names of the section, or nothing when there is no such section.
  std::optional<std::vector<std::u16string>> KeyNames(std::u16string_view section) const;
  // The value trimmed of spaces and of one pair of matching quotes.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;

  // Each returns whether the text changed.
  bool Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  bool DeleteKey(std::u16string_view section, std::u16string_view key);
  bool DeleteSection(std::u16string_view section);

 private:
  enum class Encoding { Utf8, Utf16Le, Utf16Be };
  struct Line {
    std::string content;  // the line's bytes as read, without the ending
    std::string ending;   // its line break as read, empty for a last line without one
    std::u16string text;  // content decoded
  };
  struct Range {
    size_t header;
    size_t end;  // one past the section's last line
  };

  std::optional<Range> FindSection(std::u16string_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::u16string_view key) const;
  Line MakeLine(std::u16string text) const;
  void Insert(size_t index, Line line);
  std::string Encode(std::u16string_view text) const;

  Encoding encoding_ = Encoding::Utf8;
  std::string bom_;
  std::string newline_;
  std::vector<Line> lines_;
  std::string tail_;  // an odd last byte of a UTF-16 file, kept as it was
};
