// A state file of "[Kind]" records with "Key=Value" lines below each, as a
// person may have left it. Section and key names are matched without regard
// to case.
//
// Written back, the file changes only where its state changed: a record
// whose fields are the same keeps its lines byte for byte, and in a changed
// record only the lines of the changed fields are rewritten (with the key
// spelt and the line ended as they were). What the store does not read stays
// where it was: keys it does not know, notes, sections of other kinds, lines
// before the first section. A removed record takes its own lines with it: its
// header, the lines up to its last "Key=Value" line and the blank lines after
// them. A byte-order mark at the start stays there.
//
// A key that a record holds more than once (a list) pairs its fields with
// its lines in order: the n-th field of the key is the n-th line of it. A
// field the store no longer has takes its line with it, unless lines of the
// key that the store did not read follow (a person's second "Name="): then
// it stays, emptied, so that they are not read in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win/sim/store_refusal.h"
#include "platform/win/sim/text_lines.h"

class RecordFile {
 public:
  explicit RecordFile(std::string_view text = {});
  // A file of "Key=Value" lines without sections of its own: every line is
  // one record's, of kind "", whatever it holds (a "[Settings]" line too),
  // and a new record is written without a header.
  static RecordFile OneRecord(std::string_view text);

  // The records whose header names kind, in the file's order.
  std::vector<TextRecord> Records(std::string_view kind) const;
  // The lines that no record of kind reads, in order: notes, sections of
  // other kinds, lines before the first section; blank lines left out.
  std::vector<std::string> LinesOutside(std::string_view kind) const;
  // The line that holds key in the index-th record of kind, the occurrence-th
  // of them when the key is there more than once (its header when the record
  // has no such key).
  UnreadableLine LineOf(std::string_view kind, size_t index, std::string_view key, size_t occurrence = 0) const;

  // A record as the store writes it back: the index of the record of the
  // file it was read from (none for a new one), and its fields in the
  // store's own form as they were read and as they are now.
  struct Rewrite {
    std::optional<size_t> origin;
    TextRecord before;
    TextRecord after;
  };
  // The text with the records of kind replaced by these: records that no
  // rewrite names are removed, and new ones are added at the end in the
  // store's own form.
  std::string Rewritten(std::string_view kind, const std::vector<Rewrite>& records) const;

 private:
  struct Line {
    std::string content;  // without its line end
    std::string end;      // "\n", "\r\n", ... or nothing at the end of the text
  };
  struct Section {
    std::string kind;
    size_t header = 0;  // the index of its header line (its first line in a file of one record)
    size_t last = 0;    // of its last line: the last entry, then blank lines
    bool headed = true;
  };
  std::vector<const Section*> SectionsOf(std::string_view kind) const;
  static size_t FirstEntryLine(const Section& section) { return section.headed ? section.header + 1 : section.header; }
  struct Edit;
  void AppendRecord(const Section& section, const Rewrite& rewrite, std::string& out) const;
  // An entry's line with its value replaced, laid out as it was.
  static void SetValue(Line& line, std::string_view value);

  std::string byteOrderMark_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  bool oneRecord_ = false;
};

// An entity of a state file with the index of the record it was read from
// (none for one added since), so that a write finds the record's own lines.
template <class T>
struct Stored : T {
  Stored(T value, std::optional<size_t> record = std::nullopt) : T(std::move(value)), record(record) {}
  std::optional<size_t> record;
};

// Reads the entities of kind's records in the file's order, each by from,
// which answers the entity or names the key whose value does not read (and,
// for a key of a list, which of its lines). A Stored entity gets the index of
// its record. Answers the line of that key in the first record that does not
// read, and then stops.
template <class Entities, class From>
std::optional<UnreadableLine> ReadRecords(const RecordFile& file, std::string_view kind, From from,
                                          Entities& entities) {
  using Entity = typename Entities::value_type;
  const std::vector<TextRecord> records = file.Records(kind);
  for (size_t i = 0; i < records.size(); ++i) {
    std::string key;
    size_t occurrence = 0;
    auto entity = [&] {
      if constexpr (std::is_invocable_v<From&, const TextRecord&, std::string&, size_t&>) {
        return from(records[i], key, occurrence);
      } else {
        return from(records[i], key);
      }
    }();
    if (!entity) return file.LineOf(kind, i, key, occurrence);
    if constexpr (std::is_constructible_v<Entity, decltype(std::move(*entity)), size_t>) {
      entities.emplace_back(std::move(*entity), i);
    } else {
      entities.push_back(std::move(*entity));
    }
  }
  return std::nullopt;
}

// The rewrites of one kind's entities: loaded as the store read them (each
// the record of its index), now as a change left them; fields gives an
// entity's fields in the store's own form.
template <class T, class Fields>
std::vector<RecordFile::Rewrite> RecordRewrites(const std::vector<Stored<T>>& loaded, const std::vector<Stored<T>>& now,
                                                Fields fields) {
  std::vector<RecordFile::Rewrite> rewrites;
  for (const Stored<T>& entity : now) {
    RecordFile::Rewrite rewrite{entity.record, {}, fields(entity)};
    if (entity.record && *entity.record < loaded.size()) rewrite.before = fields(loaded[*entity.record]);
    rewrites.push_back(std::move(rewrite));
  }
  return rewrites;
}

// As RecordRewrites, for entities that one of their fields names (a service
// by its name): an entity now is the record of the first loaded one that
// same finds it the same as.
template <class T, class Fields, class Same>
std::vector<RecordFile::Rewrite> RecordRewritesBy(const std::vector<T>& loaded, const std::vector<T>& now, Fields fields,
                                                  Same same) {
  std::vector<bool> taken(loaded.size(), false);
  std::vector<RecordFile::Rewrite> rewrites;
  for (const T& entity : now) {
    RecordFile::Rewrite rewrite{std::nullopt, {}, fields(entity)};
    for (size_t i = 0; i < loaded.size() && !rewrite.origin; ++i) {
      if (taken[i] || !same(loaded[i], entity)) continue;
      taken[i] = true;
      rewrite.origin = i;
      rewrite.before = fields(loaded[i]);
    }
    rewrites.push_back(std::move(rewrite));
  }
  return rewrites;
}
