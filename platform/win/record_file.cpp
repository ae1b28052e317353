#include "platform/win/sim/record_file.h"

#include "platform/win/strings.h"

namespace {

bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The kind a section header names: "[Printer]" with blanks before and after
// it allowed; a line that starts with "[" without a closing one is a section
// of no kind a store reads.
std::optional<std::string_view> HeaderKind(std::string_view line) {
  if (!StartsAfterBlanks(line, '[')) return std::nullopt;
  line.remove_prefix(line.find('[') + 1);
  const size_t end = line.find_last_not_of(" \t");
  if (end == std::string_view::npos || line[end] != ']') return std::string_view();
  return line.substr(0, end);
}

std::optional<std::string_view> KeyOf(std::string_view line) {
  const std::optional<KeyValue> entry = SplitKeyValue(line);
  return entry ? std::optional(entry->key) : std::nullopt;
}

const std::string* FieldIn(const TextRecord& record, std::string_view key) {
  for (const auto& [k, v] : record) {
    if (k == key) return &v;
  }
  return nullptr;
}

// The line of an entry with its value replaced, laid out as it was. A value
// that starts with a blank goes straight after the '=', where the reader
// keeps its blanks.
std::string WithValue(std::string_view line, const KeyValue& entry, std::string_view value) {
  std::string changed(line.substr(0, static_cast<size_t>(entry.value.data() - line.data())));
  changed += value;
  if (SplitKeyValue(changed)->value == value) return changed;
  return std::string(entry.key) + "=" + std::string(value);
}

}  // namespace

RecordFile::RecordFile(std::string_view text) : byteOrderMark_(ByteOrderMark(text)) {
  for (const EndedLine& line : LinesWithEnds(text)) lines_.push_back({std::string(line.content), std::string(line.end)});
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::optional<std::string_view> kind = HeaderKind(lines_[i].content);
    if (!kind) continue;
    Section section{std::string(*kind), i, i};
    size_t j = i + 1;
    for (; j < lines_.size() && !HeaderKind(lines_[j].content); ++j) {
      if (KeyOf(lines_[j].content)) section.last = j;
    }
    while (section.last + 1 < j && Blank(lines_[section.last + 1].content)) ++section.last;
    sections_.push_back(section);
  }
}

std::vector<const RecordFile::Section*> RecordFile::SectionsOf(std::string_view kind) const {
  std::vector<const Section*> found;
  for (const Section& section : sections_) {
    if (EqualsNoCase(section.kind, kind)) found.push_back(&section);
  }
  return found;
}

std::vector<TextRecord> RecordFile::Records(std::string_view kind) const {
  std::vector<TextRecord> records;
  for (const Section* section : SectionsOf(kind)) {
    TextRecord& record = records.emplace_back();
    for (size_t i = section->header + 1; i <= section->last; ++i) {
      if (const std::optional<KeyValue> entry = SplitKeyValue(lines_[i].content)) {
        record.emplace_back(entry->key, entry->value);
      }
    }
  }
  return records;
}

UnreadableLine RecordFile::LineOf(std::string_view kind, size_t index, std::string_view key) const {
  const std::vector<const Section*> sections = SectionsOf(kind);
  if (index >= sections.size()) return {};
  const Section& section = *sections[index];
  for (size_t i = section.header + 1; i <= section.last; ++i) {
    const std::optional<std::string_view> found = KeyOf(lines_[i].content);
    if (found && EqualsNoCase(*found, key)) return {i + 1, lines_[i].content};
  }
  return {section.header + 1, lines_[section.header].content};
}

void RecordFile::AppendRecord(const Section& section, const Rewrite& rewrite, std::string& out) const {
  std::vector<Line> lines(lines_.begin() + static_cast<std::ptrdiff_t>(section.header),
                          lines_.begin() + static_cast<std::ptrdiff_t>(section.last) + 1);
  // New lines go after the record's last entry, before its blank lines.
  size_t lastEntry = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (KeyOf(lines[i].content)) lastEntry = i;
  }
  for (const auto& [key, value] : rewrite.after) {
    const std::string* before = FieldIn(rewrite.before, key);
    if (before != nullptr && *before == value) continue;
    auto line = lines.begin() + 1;
    std::optional<KeyValue> entry;
    for (; line != lines.end(); ++line) {
      entry = SplitKeyValue(line->content);
      if (entry && EqualsNoCase(entry->key, key)) break;
    }
    if (line != lines.end()) {
      line->content = WithValue(line->content, *entry, value);
      continue;
    }
    // Ended as the line it follows is, which may have been the text's last,
    // with no line feed.
    if (!lines[lastEntry].end.ends_with('\n')) lines[lastEntry].end += '\n';
    const std::string end = lines[lastEntry].end;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(++lastEntry), Line{key + "=" + value, end});
  }
  for (const Line& line : lines) out += line.content + line.end;
}

std::string RecordFile::Rewritten(std::string_view kind, const std::vector<Rewrite>& records) const {
  const std::vector<const Section*> sections = SectionsOf(kind);
  // Each record of the file goes to the first rewrite that names it.
  std::vector<const Rewrite*> kept(sections.size(), nullptr);
  std::vector<const Rewrite*> added;
  for (const Rewrite& rewrite : records) {
    if (rewrite.origin && *rewrite.origin < kept.size() && kept[*rewrite.origin] == nullptr) {
      kept[*rewrite.origin] = &rewrite;
    } else {
      added.push_back(&rewrite);
    }
  }
  std::string out;
  size_t next = 0;  // the next record of kind in the file
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (next < sections.size() && sections[next]->header == i) {
      if (kept[next] != nullptr) AppendRecord(*sections[next], *kept[next], out);
      i = sections[next++]->last;
      continue;
    }
    out += lines_[i].content + lines_[i].end;
  }
  for (const Rewrite* rewrite : added) {
    StartNewSection(out);
    out += "[" + std::string(kind) + "]\n";
    for (const auto& [key, value] : rewrite->after) out += key + "=" + value + "\n";
    out += '\n';
  }
  return byteOrderMark_ + out;
}
