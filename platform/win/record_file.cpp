#include "platform/win/sim/record_file.h"

#include <algorithm>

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

// The fields of one key, in order.
std::vector<std::string> FieldsIn(const TextRecord& record, std::string_view key) {
  std::vector<std::string> values;
  for (const auto& [k, v] : record) {
    if (k == key) values.push_back(v);
  }
  return values;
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

void RecordFile::SetValue(Line& line, std::string_view value) {
  const std::string content = line.content;
  line.content = WithValue(content, *SplitKeyValue(content), value);
}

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

RecordFile RecordFile::OneRecord(std::string_view text) {
  RecordFile file(text);
  file.oneRecord_ = true;
  file.sections_.clear();
  if (!file.lines_.empty()) file.sections_.push_back(Section{"", 0, file.lines_.size() - 1, false});
  return file;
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
    for (size_t i = FirstEntryLine(*section); i <= section->last; ++i) {
      if (const std::optional<KeyValue> entry = SplitKeyValue(lines_[i].content)) {
        record.emplace_back(entry->key, entry->value);
      }
    }
  }
  return records;
}

std::vector<std::string> RecordFile::LinesOutside(std::string_view kind) const {
  std::vector<bool> read(lines_.size(), false);
  for (const Section* section : SectionsOf(kind)) {
    if (section->headed) read[section->header] = true;
    for (size_t i = FirstEntryLine(*section); i <= section->last; ++i) read[i] = KeyOf(lines_[i].content).has_value();
  }
  std::vector<std::string> outside;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!read[i] && !Blank(lines_[i].content)) outside.push_back(lines_[i].content);
  }
  return outside;
}

UnreadableLine RecordFile::LineOf(std::string_view kind, size_t index, std::string_view key, size_t occurrence) const {
  const std::vector<const Section*> sections = SectionsOf(kind);
  if (index >= sections.size()) return {};
  const Section& section = *sections[index];
  for (size_t i = FirstEntryLine(section); i <= section.last; ++i) {
    const std::optional<std::string_view> found = KeyOf(lines_[i].content);
    if (found && EqualsNoCase(*found, key) && occurrence-- == 0) return {i + 1, lines_[i].content};
  }
  return {section.header + 1, lines_[section.header].content};
}

// A record's lines while a rewrite changes them: which of them stay, and
// the new lines that go after each.
struct RecordFile::Edit {
  std::vector<Line> lines;
  size_t first = 0;      // of its entries
  size_t lastEntry = 0;  // where a new key goes
  std::vector<bool> kept;
  std::vector<std::vector<std::string>> added;

  // The key's fields as read and as they are now, onto the key's lines in
  // order.
  void ApplyKey(const std::string& key, const std::vector<std::string>& read, const std::vector<std::string>& now) {
    std::vector<size_t> at;
    for (size_t i = first; i < lines.size(); ++i) {
      const std::optional<std::string_view> found = KeyOf(lines[i].content);
      if (found && EqualsNoCase(*found, key)) at.push_back(i);
    }
    for (size_t n = 0; n < now.size(); ++n) {
      if (n < read.size() && read[n] == now[n]) continue;
      if (n < at.size()) SetValue(lines[at[n]], now[n]);
      else added[at.empty() ? lastEntry : at.back()].push_back(key + "=" + now[n]);
    }
    const bool unreadFollow = at.size() > read.size();
    for (size_t n = now.size(); n < read.size() && n < at.size(); ++n) {
      if (unreadFollow) SetValue(lines[at[n]], "");
      else kept[at[n]] = false;
    }
  }

  void Append(std::string& out) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string end = lines[i].end;
      // Added lines are ended as the line they follow, which may have been
      // the text's last, with no line feed.
      if (!added[i].empty() && !end.ends_with('\n')) end += '\n';
      if (kept[i]) out += lines[i].content + end;
      for (const std::string& line : added[i]) out += line + end;
    }
  }
};

void RecordFile::AppendRecord(const Section& section, const Rewrite& rewrite, std::string& out) const {
  Edit edit;
  edit.lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(section.header),
                    lines_.begin() + static_cast<std::ptrdiff_t>(section.last) + 1);
  edit.first = FirstEntryLine(section) - section.header;
  // New keys go after the record's last entry, before its blank lines; in a
  // record without entries, after its header, or at the end of a file of one
  // record.
  edit.lastEntry = section.headed ? 0 : edit.lines.size() - 1;
  for (size_t i = edit.first; i < edit.lines.size(); ++i) {
    if (KeyOf(edit.lines[i].content)) edit.lastEntry = i;
  }
  edit.kept.assign(edit.lines.size(), true);
  edit.added.resize(edit.lines.size());
  std::vector<std::string> keys;
  for (const TextRecord* fields : {&rewrite.after, &rewrite.before}) {
    for (const auto& field : *fields) {
      if (std::find(keys.begin(), keys.end(), field.first) == keys.end()) keys.push_back(field.first);
    }
  }
  for (const std::string& key : keys) edit.ApplyKey(key, FieldsIn(rewrite.before, key), FieldsIn(rewrite.after, key));
  edit.Append(out);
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
    if (!oneRecord_) {
      StartNewSection(out);
      out += "[" + std::string(kind) + "]\n";
    }
    for (const auto& [key, value] : rewrite->after) out += key + "=" + value + "\n";
    if (!oneRecord_) out += '\n';
  }
  return byteOrderMark_ + out;
}
