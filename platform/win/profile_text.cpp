/*
 * Parses INI-style text into lines that keep their raw bytes beside the decoded text, answers
 * lookups by section and key, and edits single lines in place. Parse splits off the byte order
 * mark, the line ends and an odd last byte, and Serialize joins the same pieces again, so text
 * that no edit touched comes back byte for byte. Lookups go through FindSection and then FindKey,
 * whose line indexes hold only until the next insert or erase. Names match without regard to case,
 * and the first match wins.
 */
#include "platform/win/sim/profile_text.h"

#include "platform/win/strings.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kBlanks = u" \t";

std::u16string_view Trim(std::u16string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  // Blank-only text leaves here, since substr would throw on npos.
  if (first == std::u16string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// "[name]" (a missing "]" ends the name at the end of the line).
std::optional<std::u16string_view> SectionOf(std::u16string_view line) {
  const std::u16string_view t = Trim(line);
  if (t.empty() || t[0] != u'[') return std::nullopt;
  const size_t close = t.find(u']');
  // "[ ab ] x" has its "]" at 5, so four characters from 1 are taken and trimmed to "ab"; what
  // follows the "]" is ignored. "[]" is a section with an empty name, not a missing one.
  return Trim(t.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1));
}

// Both views point into the line's text, so an Entry must not be used once that line changes or
// goes away.
struct Entry {
  std::u16string_view key;
  std::u16string_view value;
};

std::optional<Entry> EntryOf(std::u16string_view line) {
  const std::u16string_view t = Trim(line);
  // The first '=' splits the line: "a = b=c" gives the key "a" and the value "b=c".
  const size_t equals = t.find(u'=');
  if (t.empty() || t[0] == u';' || t[0] == u'[' || equals == std::u16string_view::npos) return std::nullopt;
  return Entry{Trim(t.substr(0, equals)), Trim(t.substr(equals + 1))};
}

std::u16string_view Unquote(std::u16string_view v) {
  // One matching pair is removed. The size check keeps a lone quote, which is both front and back,
  // from counting as a pair.
  if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\'')) return v.substr(1, v.size() - 2);
  return v;
}

bool IsBlank(std::u16string_view line) { return Trim(line).empty(); }

}  // namespace

ProfileText ProfileText::Parse(std::string bytes) {
  ProfileText p;
  size_t unit = 1;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    p.encoding_ = bytes[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
    unit = 2;
    p.bom_ = bytes.substr(0, 2);
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    p.bom_ = bytes.substr(0, 3);
  }
  std::string_view rest = std::string_view(bytes).substr(p.bom_.size());
  // An odd byte at the end of UTF-16 text is no full unit; unitAt would read past the end for its
  // partner. It is set aside for Serialize to put back.
  if (unit == 2 && rest.size() % 2 != 0) {
    p.tail_.assign(1, rest.back());
    rest.remove_suffix(1);
  }
  // Bytes are widened as unsigned, or values from 0x80 up would turn negative and spoil the
  // combined unit.
  auto unitAt = [&](size_t i) -> char16_t {
    const auto b0 = static_cast<unsigned char>(rest[i]);
    if (unit == 1) return b0;
    const auto b1 = static_cast<unsigned char>(rest[i + 1]);
    return p.encoding_ == Encoding::Utf16Le ? static_cast<char16_t>(b0 | (b1 << 8)) : static_cast<char16_t>((b0 << 8) | b1);
  };
  size_t start = 0;
  while (start < rest.size()) {
    size_t i = start;
    while (i < rest.size() && unitAt(i) != u'\r' && unitAt(i) != u'\n') i += unit;
    size_t end = i;
    if (i < rest.size()) {
      end = i + unit;
      // CR LF counts as one line end, while a lone CR or LF also ends a line. "a\r\nb" becomes "a"
      // with a two-character ending and "b" with none.
      if (unitAt(i) == u'\r' && end < rest.size() && unitAt(end) == u'\n') end += unit;
    }
    Line line{std::string(rest.substr(start, i - start)), std::string(rest.substr(i, end - i)), {}};
    if (unit == 1) {
      line.text = Utf8ToUtf16(line.content);
    } else {
      for (size_t k = 0; k < line.content.size(); k += 2) line.text += unitAt(start + k);
    }
    // New lines take the first line ending found, stored as encoded bytes.
    if (p.newline_.empty() && !line.ending.empty()) p.newline_ = line.ending;
    p.lines_.push_back(std::move(line));
    start = end;
  }
  if (p.newline_.empty()) p.newline_ = p.Encode(u"\r\n");
  return p;
}

std::string ProfileText::Serialize() const {
  std::string out = bom_;
  for (const Line& line : lines_) out += line.content + line.ending;
  return out + tail_;
}

std::string ProfileText::Encode(std::u16string_view text) const {
  if (encoding_ == Encoding::Utf8) return Utf16ToUtf8(text);
  std::string out(text.size() * 2, '\0');
  // Position of the low byte within each pair: u'A' is written 41 00 in little endian and 00 41 in
  // big endian.
  const size_t low = encoding_ == Encoding::Utf16Le ? 0 : 1;
  for (size_t i = 0; i < text.size(); ++i) {
    out[2 * i + low] = static_cast<char>(text[i] & 0xFF);
    out[2 * i + 1 - low] = static_cast<char>(text[i] >> 8);
  }
  return out;
}

std::vector<std::u16string> ProfileText::SectionNames() const {
  std::vector<std::u16string> names;
  for (const Line& line : lines_) {
    const auto name = SectionOf(line.text);
    if (name && std::none_of(names.begin(), names.end(), [&](const auto& n) { return EqualsNoCase(n, *name); }))
      names.emplace_back(*name);
  }
  return names;
}

std::optional<ProfileText::Range> ProfileText::FindSection(std::u16string_view section) const {
  const std::u16string_view wanted = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i].text);
    if (!name || !EqualsNoCase(*name, wanted)) continue;
    // The range ends before the next header of any name, or at the end of the file; end itself is
    // exclusive.
    size_t end = i + 1;
    while (end < lines_.size() && !SectionOf(lines_[end].text)) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> ProfileText::FindKey(const Range& range, std::u16string_view key) const {
  const std::u16string_view wanted = Trim(key);
  for (size_t i = range.header + 1; i < range.end; ++i) {
    const auto entry = EntryOf(lines_[i].text);
    if (entry && EqualsNoCase(entry->key, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::vector<std::u16string>> ProfileText::KeyNames(std::u16string_view section) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  // Unlike section names, repeated keys are listed each time. An existing section without entries
  // gives an empty list, a missing one nullopt.
  std::vector<std::u16string> keys;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (const auto entry = EntryOf(lines_[i].text)) keys.emplace_back(entry->key);
  return keys;
}

std::optional<std::u16string> ProfileText::Value(std::u16string_view section, std::u16string_view key) const {
  const auto range = FindSection(section);
  const auto index = range ? FindKey(*range, key) : std::nullopt;
  if (!index) return std::nullopt;
  return std::u16string(Unquote(EntryOf(lines_[*index].text)->value));
}

ProfileText::Line ProfileText::MakeLine(std::u16string text) const {
  // Braced initialisers run left to right, so the text is encoded before it is moved from.
  return Line{Encode(text), newline_, std::move(text)};
}

void ProfileText::Insert(size_t index, Line line) {
  // The line before may be the file's last one, without a line break yet.
  if (index > 0 && lines_[index - 1].ending.empty()) lines_[index - 1].ending = newline_;
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(index), std::move(line));
}

bool ProfileText::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const auto range = FindSection(section);
  if (!range) {
    Insert(lines_.size(), MakeLine(u"[" + std::u16string(Trim(section)) + u"]"));
    Insert(lines_.size(), MakeLine(std::u16string(Trim(key)) + u"=" + std::u16string(value)));
    return true;
  }
  if (const auto index = FindKey(*range, key)) {
    // The key keeps the spelling it was first written with.
    const std::u16string written = std::u16string(EntryOf(lines_[*index].text)->key) + u"=" + std::u16string(value);
    // The whole line is compared, so "a = 1" set to 1 is rewritten as "a=1" and counts as a
    // change.
    if (lines_[*index].text == written) return false;
    Line line = MakeLine(written);
    // The old ending stays, so a last line without a line break remains without one.
    line.ending = lines_[*index].ending;
    lines_[*index] = std::move(line);
    return true;
  }
  // Steps back over trailing blank lines so that the new key joins the section's content. With the
  // header at 0, a key at 1, a blank at 2 and the end at 3, it goes in at 2.
  size_t after = range->end;
  while (after > range->header + 1 && IsBlank(lines_[after - 1].text)) --after;
  Insert(after, MakeLine(std::u16string(Trim(key)) + u"=" + std::u16string(value)));
  return true;
}

bool ProfileText::DeleteKey(std::u16string_view section, std::u16string_view key) {
  const auto range = FindSection(section);
  const auto index = range ? FindKey(*range, key) : std::nullopt;
  if (!index) return false;
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(*index));
  return true;
}

bool ProfileText::DeleteSection(std::u16string_view section) {
  const auto range = FindSection(section);
  if (!range) return false;
  // Comments and blank lines up to the next header go too. A later section of the same name stays
  // and is the one found next.
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(range->header), lines_.begin() + static_cast<ptrdiff_t>(range->end));
  return true;
}
