// The registry store's text form: read as a person may have edited it, and
// written back changing only the lines of what changed.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

// --- values ------------------------------------------------------------------

std::string Hex(const std::vector<BYTE>& bytes) {
  std::string text;
  for (BYTE b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02x", b);
    if (!text.empty()) text += ',';
    text += two;
  }
  return text;
}

std::optional<std::vector<BYTE>> Unhex(std::string_view text) {
  std::vector<BYTE> bytes;
  while (!text.empty()) {
    BYTE b = 0;
    if (text.size() < 2 || std::from_chars(text.data(), text.data() + 2, b, 16).ptr != text.data() + 2) {
      return std::nullopt;
    }
    bytes.push_back(b);
    text.remove_prefix(2);
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  }
  return bytes;
}

// A name or text as the file holds it: its bytes as they are, so that text in
// another encoding is kept and told apart by them.
std::u16string TextOf(std::string_view bytes) { return Utf8ToUtf16KeepingBytes(bytes); }

// The bytes of a name or text, when they read back as the same text.
std::optional<std::string> BytesOf(std::u16string_view text) {
  std::string bytes = Utf16ToUtf8KeepingBytes(text);
  if (TextOf(bytes) != text) return std::nullopt;
  return bytes;
}

// A string value whose data is its text and one terminator, with no line
// break: written as text; any other value as bytes.
std::optional<std::string> PlainText(const RegistryValue& v) {
  if ((v.type != REG_SZ && v.type != REG_EXPAND_SZ) || v.data.size() < 2 || v.data.size() % 2 != 0) return {};
  std::u16string text(v.data.size() / 2, u'\0');
  std::memcpy(text.data(), v.data.data(), v.data.size());
  if (text.back() != 0) return {};
  text.pop_back();
  if (text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string::npos) return {};
  return BytesOf(text);
}

std::string ValueLine(const RegistryValue& v) {
  const std::optional<std::string> bytes = BytesOf(v.name);
  const std::string name = bytes.value_or(Utf16ToUtf8(v.name));
  std::string line = bytes && name.find_first_of("\"\r\n") == std::string::npos
                         ? "\"" + name + "\"="
                         : "#" + Hex(std::vector<BYTE>(name.begin(), name.end())) + "=";
  if (auto text = PlainText(v)) return line + (v.type == REG_SZ ? "sz:" : "expand:") + *text;
  if (v.type == REG_DWORD && v.data.size() == 4) {
    DWORD value;
    std::memcpy(&value, v.data.data(), 4);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return line + "dword:" + digits;
  }
  return line + "hex(" + std::to_string(v.type) + "):" + Hex(v.data);
}

std::string SecurityLine(const AccessList& dacl) { return "@security=" + AccessListToText(dacl); }

// Takes a type's tag off the front of text, written in any case.
bool TakeTag(std::string_view& text, std::string_view tag) {
  if (text.size() < tag.size() || !EqualsNoCase(text.substr(0, tag.size()), tag)) return false;
  text.remove_prefix(tag.size());
  return true;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  return text;
}

// What follows the '=' after a value's name or "@security", which a person
// may have set off with blanks; nothing when the '=' does not come next.
std::optional<std::string_view> AfterEquals(std::string_view rest) {
  rest = WithoutLeadingBlanks(rest);
  if (!rest.starts_with('=')) return std::nullopt;
  return WithoutLeadingBlanks(rest.substr(1));
}

// A value's name, quoted or as the hex of its bytes, and the text after its
// '='. A name's closing quote is the first one that an '=' follows.
std::optional<std::pair<std::string, std::string_view>> NameAndRest(std::string_view line) {
  if (line.starts_with('"')) {
    for (size_t close = line.find('"', 1); close != std::string_view::npos; close = line.find('"', close + 1)) {
      if (const std::optional<std::string_view> rest = AfterEquals(line.substr(close + 1))) {
        return std::pair(std::string(line.substr(1, close - 1)), *rest);
      }
    }
    return std::nullopt;
  }
  const size_t eq = line.find('=');
  auto name = Unhex(line.substr(1, eq == std::string_view::npos ? 0 : eq - 1));
  if (eq == std::string_view::npos || !name) return std::nullopt;
  return std::pair(std::string(name->begin(), name->end()), line.substr(eq + 1));
}

// A value line without the blanks before it; nothing for one that does not
// read, or whose name holds a NUL.
std::optional<RegistryValue> ValueFrom(std::string_view line) {
  RegistryValue v;
  const auto nameAndRest = NameAndRest(line);
  if (!nameAndRest || nameAndRest->first.find('\0') != std::string::npos) return {};
  v.name = TextOf(nameAndRest->first);
  std::string_view rest = nameAndRest->second;
  auto text = [&](std::string_view body, DWORD type) {
    std::u16string wide = TextOf(body);
    wide.push_back(0);
    v.type = type;
    v.data.resize(wide.size() * 2);
    std::memcpy(v.data.data(), wide.data(), v.data.size());
  };
  if (TakeTag(rest, "sz:")) {
    text(rest, REG_SZ);
  } else if (TakeTag(rest, "expand:")) {
    text(rest, REG_EXPAND_SZ);
  } else if (TakeTag(rest, "dword:")) {
    DWORD value = 0;
    if (std::from_chars(rest.data(), rest.data() + rest.size(), value, 16).ptr != rest.data() + rest.size()) return {};
    v.type = REG_DWORD;
    v.data.resize(4);
    std::memcpy(v.data.data(), &value, 4);
  } else if (TakeTag(rest, "hex(")) {
    const size_t close = rest.find("):");
    if (close == std::string_view::npos) return {};
    auto bytes = Unhex(rest.substr(close + 2));
    if (!bytes || std::from_chars(rest.data(), rest.data() + close, v.type).ptr != rest.data() + close) return {};
    v.data = *bytes;
  } else {
    return {};
  }
  return v;
}

// A line written as a value (after any blanks): a quoted name, or "#" and
// the hex of a name's bytes before its "=". Other lines starting with "#" are
// a person's notes.
bool WrittenAsValue(std::string_view line) {
  if (line.starts_with('"')) return true;
  const size_t eq = line.find('=');
  return line.starts_with('#') && eq != std::string_view::npos &&
         line.substr(1, eq - 1).find_first_not_of("0123456789abcdefABCDEF,") == std::string_view::npos;
}

bool SameValue(const RegistryValue& a, const RegistryValue& b) {
  return a.name == b.name && a.type == b.type && a.data == b.data;
}

const RegistryValue* ValueIn(const RegistryKey* key, std::u16string_view name) {
  return key == nullptr ? nullptr : FindRegistryValue(const_cast<RegistryKey&>(*key), name);
}

// --- the file's lines ----------------------------------------------------------

// A key of the file by its full path in one case, without a closing "\".
std::u16string KeyId(std::u16string_view fullPath) {
  while (fullPath.ends_with(u'\\')) fullPath.remove_suffix(1);
  return ToUpperCase(fullPath);
}

// A section header's key path ("[HKLM\X] " names "HKEY_LOCAL_MACHINE\X"),
// given without the blanks before it.
std::optional<std::u16string> HeaderPath(std::string_view line) {
  const size_t end = line.find_last_not_of(" \t");
  if (end == std::string_view::npos || !line.starts_with('[') || line[end] != ']' || end < 1) return std::nullopt;
  return FullRegistryPath(TextOf(line.substr(1, end - 1)));
}

enum class Role { Other, Header, Security, Value };

struct Line {
  std::string_view content;
  std::string_view end;
  Role role = Role::Other;
  std::u16string key;    // the id of the key whose section holds it; empty for none
  std::u16string value;  // a value line's name, upper case
};

struct ParsedText {
  std::string_view byteOrderMark;
  RegistryKey root = FreshRegistry();
  std::vector<Line> lines;
  std::optional<UnreadableLine> unreadable;
};

ParsedText Parse(std::string_view text) {
  ParsedText parsed;
  parsed.byteOrderMark = ByteOrderMark(text);
  RegistryKey* current = nullptr;
  std::u16string currentId;
  const std::vector<EndedLine> lines = LinesWithEnds(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    Line line;
    line.content = lines[i].content;
    line.end = lines[i].end;
    const std::string_view content = WithoutLeadingBlanks(line.content);
    bool readable = true;
    if (const std::optional<std::u16string> path = HeaderPath(content)) {
      // A section of a hive that is not ours is kept as it is, unread.
      const std::u16string hive = path->substr(0, path->find(u'\\'));
      const bool ourHive = !hive.empty() && FindRegistryKey(parsed.root, hive) != nullptr;
      const bool named = path->find(u'\0') == std::u16string::npos;
      current = ourHive && named ? MakeRegistryKey(parsed.root, *path) : nullptr;
      readable = named && (!ourHive || current != nullptr);
      currentId = current ? KeyId(*path) : std::u16string();
      line.role = Role::Header;
    } else if (const auto access = content.starts_with("@security") ? AfterEquals(content.substr(9)) : std::nullopt;
               current != nullptr && access) {
      const std::optional<AccessList> dacl = AccessListFromText(*access);
      if (dacl) current->dacl = *dacl;
      readable = dacl.has_value();
      line.role = Role::Security;
    } else if (current != nullptr && WrittenAsValue(content)) {
      const std::optional<RegistryValue> value = ValueFrom(content);
      if (value) {
        std::erase_if(current->values, [&](const RegistryValue& v) { return EqualsNoCase(v.name, value->name); });
        current->values.push_back(*value);
        line.value = ToUpperCase(value->name);
      }
      readable = value.has_value();
      line.role = Role::Value;
    }
    if (!readable) {
      parsed.unreadable = UnreadableLine{i + 1, std::string(content)};
      return parsed;
    }
    line.key = currentId;
    parsed.lines.push_back(std::move(line));
  }
  return parsed;
}

// Where each key's lines are: its sections (by the index of their header
// line), and the line that sets its access list and each value last.
struct KeyLines {
  std::vector<size_t> sections;
  size_t security = SIZE_MAX;
  std::map<std::u16string, size_t> values;
};

std::map<std::u16string, KeyLines> LinesOfKeys(const std::vector<Line>& lines) {
  std::map<std::u16string, KeyLines> keys;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (line.key.empty()) continue;
    KeyLines& key = keys[line.key];
    if (line.role == Role::Header) key.sections.push_back(i);
    if (line.role == Role::Security) key.security = i;
    if (line.role == Role::Value) key.values[line.value] = i;
  }
  return keys;
}

// Writes the file back from its lines (the TextWriter's job is deciding,
// line by line, what of the file stays).
class TextWriter {
 public:
  TextWriter(const ParsedText& parsed, const RegistryKey& read, const RegistryKey& now)
      : byteOrderMark_(parsed.byteOrderMark), lines_(parsed.lines), keys_(LinesOfKeys(parsed.lines)), read_(read), now_(const_cast<RegistryKey&>(now)) {
    PlaceNewSections();
  }

  std::string Text() const {
    std::string out;
    size_t i = 0;
    for (; i < lines_.size() && lines_[i].role != Role::Header; ++i) Emit(lines_[i], out);
    AppendNewSections(kAfterPreamble, out);
    while (i < lines_.size()) {
      const size_t header = i++;
      while (i < lines_.size() && lines_[i].role != Role::Header) ++i;
      AppendSection(header, i, out);
      AppendNewSections(header, out);
    }
    return std::string(byteOrderMark_) + out;
  }

 private:
  static constexpr size_t kAfterPreamble = SIZE_MAX;

  static void Emit(const Line& line, std::string& out) {
    out += line.content;
    out += line.end;
  }
  static void Emit(const Line& line, const std::string& content, std::string& out) {
    out += content;
    out += line.end;
  }

  RegistryKey* Now(const std::u16string& id) const { return FindRegistryKey(now_, id); }
  const RegistryKey* Read(const std::u16string& id) const {
    return FindRegistryKey(const_cast<RegistryKey&>(read_), id);
  }

  static bool Blank(const Line& line) { return line.content.find_first_not_of(" \t") == std::string_view::npos; }

  // Where the lines of the section [header, end) that are its own end: its
  // header, the lines up to its last value or access list, and the blank
  // lines after them. What follows them, such as a person's note about the
  // next section, is not the key's, and stays when the key goes.
  size_t OwnLinesEnd(size_t header, size_t end) const {
    size_t own = header + 1;
    for (size_t i = header + 1; i < end; ++i) {
      if (lines_[i].role != Role::Other) own = i + 1;
    }
    while (own < end && Blank(lines_[own])) ++own;
    return own;
  }

  // The lines [header, end) of one section: a removed key's own lines go; in the
  // others a changed access list or value is rewritten where it was set last
  // and a removed one goes; the key's last section takes what is new.
  void AppendSection(size_t header, size_t end, std::string& out) const {
    const std::u16string& id = lines_[header].key;
    if (id.empty()) {
      for (size_t i = header; i < end; ++i) Emit(lines_[i], out);
      return;
    }
    RegistryKey* now = Now(id);
    if (now == nullptr) {
      for (size_t i = OwnLinesEnd(header, end); i < end; ++i) Emit(lines_[i], out);
      return;
    }
    const RegistryKey* read = Read(id);  // there: the file has a section of it
    const KeyLines& key = keys_.at(id);
    size_t lastFilled = header;
    for (size_t i = header + 1; i < end; ++i) {
      if (!Blank(lines_[i])) lastFilled = i;
    }
    for (size_t i = header; i < end; ++i) {
      const Line& line = lines_[i];
      if (const std::optional<std::string> content = Rewritten(line, i, key, *now, *read)) {
        content->empty() ? Emit(line, out) : Emit(line, *content, out);
      }
      if (i == lastFilled && header == key.sections.back()) AppendNewLines(key, *now, *read, line.end, out);
    }
  }

  // What becomes of one line of a kept key: nothing when it goes, an empty
  // text when it stays as it is, else its new text.
  static std::optional<std::string> Rewritten(const Line& line, size_t i, const KeyLines& key, RegistryKey& now,
                                              const RegistryKey& read) {
    if (line.role == Role::Security) {
      if (!now.dacl) return std::nullopt;
      const bool changed = i == key.security && read.dacl != now.dacl;
      return changed ? SecurityLine(*now.dacl) : std::string();
    }
    if (line.role == Role::Value) {
      const RegistryValue* value = ValueIn(&now, line.value);
      if (value == nullptr) return std::nullopt;
      const RegistryValue* before = ValueIn(&read, line.value);
      const bool changed = key.values.at(line.value) == i && (before == nullptr || !SameValue(*before, *value));
      return changed ? ValueLine(*value) : std::string();
    }
    return std::string();
  }

  // What a key's lines do not say yet: an access list it had none for, and
  // values it did not have; each line ended as the one before it.
  static void AppendNewLines(const KeyLines& key, const RegistryKey& now, const RegistryKey& read,
                             std::string_view end, std::string& out) {
    // The line they follow may have been the text's last, with no line feed.
    const bool ended = end.ends_with('\n');
    const std::string lineEnd = ended ? std::string(end) : std::string(end) + "\n";
    std::string added;
    if (key.security == SIZE_MAX && now.dacl && read.dacl != now.dacl) added += SecurityLine(*now.dacl) + lineEnd;
    for (const RegistryValue& value : now.values) {
      if (ValueIn(&read, value.name) == nullptr) added += ValueLine(value) + lineEnd;
    }
    if (!added.empty() && !ended) out += '\n';
    out += added;
  }

  // Keys the file has no section for that need one: a new key, a key whose
  // access list or values are new, and a key that would be lost once no
  // section below it is left (a hive never is). Each goes after the section
  // of the key before it in the store's order.
  void PlaceNewSections() {
    size_t anchor = kAfterPreamble;
    for (const RegistryKey& hive : now_.subkeys) Place(hive, hive.name, anchor);
  }

  // Answers whether the key or a key below it has a section once written.
  bool Place(const RegistryKey& key, const std::u16string& path, size_t& anchor) {
    const std::u16string id = KeyId(path);
    const auto lines = keys_.find(id);
    const bool hasSection = lines != keys_.end() && !lines->second.sections.empty();
    if (hasSection) anchor = lines->second.sections.back();
    const size_t at = anchor;
    const size_t placed = newSections_.size();
    bool below = false;
    for (const RegistryKey& child : key.subkeys) below = Place(child, path + u"\\" + child.name, anchor) || below;
    if (hasSection) return true;
    const RegistryKey* read = Read(id);
    const bool isHive = path.find(u'\\') == std::u16string::npos;
    const bool changed = read == nullptr || !key.values.empty() || key.dacl != read->dacl;
    if (!changed && (below || isHive)) return below;
    // Before what its subkeys placed: a key's section comes before theirs.
    newSections_.insert(newSections_.begin() + static_cast<std::ptrdiff_t>(placed), {at, SectionText(key, path, read)});
    return true;
  }

  static std::string SectionText(const RegistryKey& key, const std::u16string& path, const RegistryKey* read) {
    std::string text = "[" + Utf16ToUtf8KeepingBytes(path) + "]\n";
    if (key.dacl && (read == nullptr || key.dacl != read->dacl)) text += SecurityLine(*key.dacl) + "\n";
    for (const RegistryValue& value : key.values) text += ValueLine(value) + "\n";
    return text + "\n";
  }

  void AppendNewSections(size_t after, std::string& out) const {
    for (const auto& [at, text] : newSections_) {
      if (at != after) continue;
      StartNewSection(out);
      out += text;
    }
  }

  const std::string_view byteOrderMark_;
  const std::vector<Line>& lines_;
  const std::map<std::u16string, KeyLines> keys_;
  const RegistryKey& read_;
  RegistryKey& now_;
  std::vector<std::pair<size_t, std::string>> newSections_;  // after which section, in the store's order
};

void WriteKey(const RegistryKey& key, const std::string& path, std::string& out) {
  out += "[" + path + "]\n";
  if (key.dacl) out += SecurityLine(*key.dacl) + "\n";
  for (const RegistryValue& v : key.values) out += ValueLine(v) + "\n";
  out += "\n";
  for (const RegistryKey& child : key.subkeys) WriteKey(child, path + "\\" + Utf16ToUtf8KeepingBytes(child.name), out);
}

}  // namespace

std::string RegistryToText(const RegistryKey& root) {
  std::string out;
  for (const RegistryKey& hive : root.subkeys) WriteKey(hive, Utf16ToUtf8KeepingBytes(hive.name), out);
  return out;
}

RegistryRead ReadRegistryText(std::string_view text) {
  ParsedText parsed = Parse(text);
  return {std::move(parsed.root), std::move(parsed.unreadable)};
}

std::string RegistryTextAfter(std::string_view text, const RegistryKey& read, const RegistryKey& now) {
  const ParsedText parsed = Parse(text);
  if (parsed.unreadable) return std::string(text);
  return TextWriter(parsed, read, now).Text();
}

std::vector<std::string> RegistryUnreadLines(std::string_view text) {
  const ParsedText parsed = Parse(text);
  std::vector<std::string> unread;
  for (const Line& line : parsed.lines) {
    const bool read = line.role != Role::Other && !(line.role == Role::Header && line.key.empty());
    if (!read && line.content.find_first_not_of(" \t") != std::string_view::npos) unread.emplace_back(line.content);
  }
  return unread;
}
