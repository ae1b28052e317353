/*
 * Turns INF text into named sections of lines and answers queries about them: setup class,
 * drivers, files to copy and their source folders. ParseInf decodes the bytes, joins continued
 * lines and stores the lines without splitting them; the queries split them on demand with
 * InfKeyValue and InfFields and replace %name% tokens through InfExpand. InfDrivers yields the
 * install section names that InfCopyFiles and InfValue then take, and InfSourceFolder locates a
 * file that InfCopyFiles named. Nothing is cached, so a query scans the sections again, and
 * section and key names match in any case.
 */
#include "platform/devices/sim/inf_file.h"

#include <algorithm>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

constexpr std::u16string_view kBlanks = u" \t";
constexpr std::u16string_view kX64Decoration = u"NTamd64";

std::u16string_view Trim(std::u16string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::u16string Unquoted(std::u16string_view text) {
  text = Trim(text);
  // Without the size check a lone quote character would count as both ends of a pair.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
  return std::u16string(text);
}

// Where the first `wanted` outside double quotes is; npos when there is none.
size_t FindOutsideQuotes(std::u16string_view text, char16_t wanted, size_t from = 0) {
  // The scan starts unquoted, so the starting position must lie outside quotes. A quote that is
  // never closed hides the rest of the text.
  bool quoted = false;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == u'"') quoted = !quoted;
    else if (!quoted && text[i] == wanted) return i;
  }
  return std::u16string_view::npos;
}

std::u16string Decode(std::string_view bytes) {
  // FF FE marks little-endian UTF-16: the low byte comes first, so 41 00 becomes U+0041. An odd
  // byte at the end is dropped. Anything else is read as UTF-8, less its own mark.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return Utf8ToUtf16(bytes);
}

// The returned views point into the text, which must outlive them. Empty text gives one empty
// line, and so does the end of text that closes with a line break.
std::vector<std::u16string_view> RawLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break. In "a\r\nb" the first line ends at 1, this step moves the end to
    // 2, and the next line starts at 3; otherwise an empty line would appear between them and end
    // a backslash continuation.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

// The section to read for `base` listed with `decorations`: the x64 one when
// it is listed and present, else the plain one.
std::u16string Decorated(const InfFile& inf, std::u16string_view base, const std::vector<std::u16string>& decorations) {
  for (const std::u16string& decoration : decorations) {
    // The decoration has to equal NTamd64 as a whole, in any case. "Models, NTamd64" gives
    // "Models.NTamd64" if that section exists, otherwise "Models".
    if (!EqualsNoCase(decoration, kX64Decoration)) continue;
    std::u16string name = std::u16string(base) + u"." + decoration;
    if (inf.Section(name)) return name;
  }
  return std::u16string(base);
}

// Unlike a models section, an install section needs no listed decoration: the x64 one wins
// whenever it exists.
std::u16string InstallSectionFor(const InfFile& inf, std::u16string_view base) {
  std::u16string decorated = std::u16string(base) + u"." + std::u16string(kX64Decoration);
  return inf.Section(decorated) ? decorated : std::u16string(base);
}

// Reads lines of the form "description = install section, hardware id, compatible ids...". A
// missing section adds nothing, and drivers keep the order of the lines, which matters to callers
// that take the first fit.
void AddModels(const InfFile& inf, const std::u16string& manufacturer, const std::u16string& section,
               std::vector<InfDriver>& drivers) {
  const auto* lines = inf.Section(section);
  if (!lines) return;
  for (const std::u16string& line : *lines) {
    const auto entry = InfKeyValue(line);
    if (!entry) continue;
    std::vector<std::u16string> fields = InfFields(entry->second);
    // A driver needs a description, an install section and a hardware id; a line lacking one of
    // them is skipped and the rest are still read.
    if (entry->first.empty() || fields.size() < 2 || fields[0].empty() || fields[1].empty()) continue;
    InfDriver driver{InfExpand(inf, Unquoted(entry->first)), manufacturer, InstallSectionFor(inf, fields[0]),
                     fields[1], {}};
    for (size_t i = 2; i < fields.size(); ++i) {
      if (!fields[i].empty()) driver.compatibleIds.push_back(fields[i]);
    }
    drivers.push_back(std::move(driver));
  }
}

}  // namespace

// Null means the section is absent, while a section with no lines gives an empty list. The pointer
// refers into this InfFile, so it must not be kept past the object's life or a change to its
// sections.
const std::vector<std::u16string>* InfFile::Section(std::u16string_view name) const {
  for (const auto& [sectionName, lines] : sections) {
    if (EqualsNoCase(sectionName, name)) return &lines;
  }
  return nullptr;
}

InfFile ParseInf(std::string_view bytes) {
  InfFile inf;
  std::vector<std::u16string>* current = nullptr;
  std::u16string pending;
  const std::u16string text = Decode(bytes);
  for (std::u16string_view raw : RawLines(text)) {
    const size_t comment = FindOutsideQuotes(raw, u';');
    // With no comment found the position is npos, and substr then takes the whole line.
    std::u16string_view line = Trim(raw.substr(0, comment));
    // A backslash at the end of a line joins the next one to it.
    if (comment == std::u16string_view::npos && line.ends_with(u'\\')) {
      // The line is already trimmed, so the backslash is its last character and blanks before it
      // stay: "a = b, \" followed by "c" becomes "a = b, c". A backslash followed by a comment
      // does not continue the line.
      pending += line.substr(0, line.size() - 1);
      continue;
    }
    std::u16string whole = pending + std::u16string(line);
    pending.clear();
    std::u16string_view trimmed = Trim(whole);
    if (trimmed.empty()) continue;
    if (trimmed.front() == u'[') {
      const size_t close = trimmed.find(u']');
      // The count is close - 1 because the name starts at 1: for "[Version]" close is 8 and 7
      // characters are taken. Without a closing bracket the rest of the line is the name.
      std::u16string name(Trim(trimmed.substr(1, close == std::u16string_view::npos ? close : close - 1)));
      // A section that appears twice is merged: its later lines are added to the first one's list.
      auto same = std::find_if(inf.sections.begin(), inf.sections.end(),
                               [&](const auto& section) { return EqualsNoCase(section.first, name); });
      if (same == inf.sections.end()) {
        inf.sections.emplace_back(std::move(name), std::vector<std::u16string>{});
        same = inf.sections.end() - 1;
      }
      // Taken anew at each header, because adding a section can move the vector's elements and
      // leave an earlier pointer dangling. Lines ahead of the first header have no section and are
      // dropped.
      current = &same->second;
    } else if (current) {
      current->emplace_back(trimmed);
    }
  }
  return inf;
}

std::optional<InfFile> ReadInf(std::u16string_view path) {
  std::optional<std::filesystem::path> host = MapWindowsPath(path);
  // A path that does not map returns empty without an error being set here; only a failed read
  // sets one.
  if (!host) return std::nullopt;
  std::optional<std::string> bytes = ReadHostFile(*host);
  if (!bytes) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  return ParseInf(*bytes);
}

// Replaces %name% by its value in [Strings] and %% by a single percent sign. A percent sign with
// no partner is copied as it is. The replacement text is not scanned again, so a value cannot
// expand further.
std::u16string InfExpand(const InfFile& inf, std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t close = text[i] == u'%' ? text.find(u'%', i + 1) : std::u16string_view::npos;
    if (close == std::u16string_view::npos) {
      out.push_back(text[i]);
      continue;
    }
    // In "%Mfg% X" i is 0 and close is 4, so the key is the 3 characters from 1, "Mfg".
    const std::u16string_view key = text.substr(i + 1, close - i - 1);
    std::optional<std::u16string> value;
    if (!key.empty()) {
      // No expansion inside [Strings]: its values are the final texts.
      if (const auto* strings = inf.Section(u"Strings")) {
        for (const std::u16string& line : *strings) {
          const auto entry = InfKeyValue(line);
          if (entry && EqualsNoCase(Trim(entry->first), key)) {
            value = Unquoted(entry->second);
            break;
          }
        }
      }
    }
    // An unknown name keeps its text with both percent signs.
    out += key.empty() ? std::u16string(u"%") : value.value_or(std::u16string(text.substr(i, close - i + 1)));
    // The loop's own increment then steps past the closing percent sign.
    i = close;
  }
  return out;
}

// Splits at the first equals sign outside quotes. Both halves are trimmed but keep their quotes,
// so callers unquote them. A line without an equals sign gives no value.
std::optional<std::pair<std::u16string, std::u16string>> InfKeyValue(std::u16string_view line) {
  const size_t equals = FindOutsideQuotes(line, u'=');
  if (equals == std::u16string_view::npos) return std::nullopt;
  return std::pair{std::u16string(Trim(line.substr(0, equals))), std::u16string(Trim(line.substr(equals + 1)))};
}

// There is always at least one field, so callers may read index 0 even for an empty value. Empty
// fields keep their place: "a,,b" gives three, the middle one empty.
std::vector<std::u16string> InfFields(std::u16string_view value) {
  std::vector<std::u16string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = FindOutsideQuotes(value, u',', start);
    fields.push_back(Unquoted(value.substr(start, comma == std::u16string_view::npos ? comma : comma - start)));
    if (comma == std::u16string_view::npos) return fields;
    start = comma + 1;
  }
}

std::optional<std::u16string> InfValue(const InfFile& inf, std::u16string_view section, std::u16string_view key) {
  const auto* lines = inf.Section(section);
  if (!lines) return std::nullopt;
  for (const std::u16string& line : *lines) {
    const auto entry = InfKeyValue(line);
    // The first line with the key wins. Outer quotes come off before expansion, so quotes that
    // belong to a replacement text survive.
    if (entry && EqualsNoCase(entry->first, key)) return InfExpand(inf, Unquoted(entry->second));
  }
  return std::nullopt;
}

std::optional<InfClass> InfSetupClass(const InfFile& inf) {
  std::optional<std::u16string> guid = InfValue(inf, u"Version", u"ClassGUID");
  // A braced GUID has 32 digits, 4 hyphens and 2 braces, 38 characters. Only the length and the
  // braces are tested here. A missing class name is no failure and leaves the name empty.
  if (!guid || guid->size() != 38 || guid->front() != u'{' || guid->back() != u'}') return std::nullopt;
  return InfClass{InfValue(inf, u"Version", u"Class").value_or(u""), ToUpperCase(*guid)};
}

// Follows each [Manufacturer] line to its models section. In "%Mfg% = Models, NTamd64" the first
// field is the base name and the others are decorations.
std::vector<InfDriver> InfDrivers(const InfFile& inf) {
  std::vector<InfDriver> drivers;
  const auto* manufacturers = inf.Section(u"Manufacturer");
  if (!manufacturers) return drivers;
  for (const std::u16string& line : *manufacturers) {
    const auto entry = InfKeyValue(line);
    if (!entry) continue;
    std::vector<std::u16string> fields = InfFields(entry->second);
    if (fields.empty() || fields[0].empty()) continue;
    std::vector<std::u16string> decorations(fields.begin() + 1, fields.end());
    AddModels(inf, InfExpand(inf, Unquoted(entry->first)), Decorated(inf, fields[0], decorations), drivers);
  }
  return drivers;
}

// One shared id is enough, hardware or compatible. There is no ranking, so the order of the
// drivers decides between several that fit.
bool InfDriverFits(const InfDriver& driver, const std::vector<std::u16string>& deviceIds) {
  for (const std::u16string& id : deviceIds) {
    if (EqualsNoCase(id, driver.hardwareId)) return true;
    for (const std::u16string& compatible : driver.compatibleIds) {
      if (EqualsNoCase(id, compatible)) return true;
    }
  }
  return false;
}

// Gathers the files of every CopyFiles line in the section, in order and with duplicates kept. A
// field starting with @ names a file directly; another field names a section that lists files.
std::vector<std::u16string> InfCopyFiles(const InfFile& inf, std::u16string_view installSection) {
  std::vector<std::u16string> files;
  const auto* lines = inf.Section(installSection);
  if (!lines) return files;
  for (const std::u16string& line : *lines) {
    const auto entry = InfKeyValue(line);
    if (!entry || !EqualsNoCase(entry->first, u"CopyFiles")) continue;
    for (const std::u16string& field : InfFields(entry->second)) {
      if (field.starts_with(u'@')) {
        files.push_back(field.substr(1));
        continue;
      }
      const auto* list = inf.Section(field);
      if (!list) continue;
      for (const std::u16string& fileLine : *list) {
        // The first field of a list line is the file name; further fields are ignored.
        std::u16string name = InfFields(fileLine)[0];
        if (!name.empty()) files.push_back(std::move(name));
      }
    }
  }
  return files;
}

// The result is empty or meant to start with a backslash, so it can be appended to the INF's
// folder. With "a.dll = 1,sub" and "1 = Disk,,,\x64" it is "\x64\sub": the disk's fourth field,
// then the file's second.
std::u16string InfSourceFolder(const InfFile& inf, std::u16string_view file) {
  // Source disks are decorated by the processor alone.
  for (const std::u16string& suffix : {std::u16string(u".amd64"), std::u16string()}) {
    const std::optional<std::u16string> entry = InfValue(inf, u"SourceDisksFiles" + suffix, file);
    if (!entry) continue;
    const std::vector<std::u16string> fields = InfFields(*entry);
    std::u16string folder;
    // A file listed in the decorated section may still have its disk in the plain one. The first
    // disk entry found ends the search, even if it gives no path.
    for (const std::u16string& names : {u"SourceDisksNames" + suffix, std::u16string(u"SourceDisksNames")}) {
      if (const auto disk = InfValue(inf, names, fields[0])) {
        const std::vector<std::u16string> diskFields = InfFields(*disk);
        if (diskFields.size() > 3) folder = diskFields[3];
        break;
      }
    }
    if (fields.size() > 1 && !fields[1].empty()) folder += u"\\" + fields[1];
    return folder;
  }
  return {};
}
