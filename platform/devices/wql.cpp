/*
 * Parses a small part of WQL, one SELECT with at most one WHERE condition, and matches texts
 * against LIKE patterns. ParseWql drives a Reader from left to right, and each helper consumes its
 * piece of the text or makes the whole parse fail. A LIKE value is turned into pattern parts
 * during parsing, so a malformed pattern rejects the query before any object is looked at.
 * LikeMatches later runs those parts over a property's text, ignoring case.
 */
#include "platform/devices/sim/wql.h"

#include "platform/win/strings.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

class Reader {
 public:
  explicit Reader(std::u16string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  std::u16string Name() {
    SkipBlanks();
    const size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return std::u16string(text_.substr(start, pos_ - start));
  }
  // Reads a whole word before comparing, so "FROMAGE" is not taken for FROM. On a mismatch the
  // position goes back, letting the caller try something else at the same place.
  bool Keyword(std::u16string_view word) {
    const size_t saved = pos_;
    if (EqualsNoCase(Name(), word)) return true;
    pos_ = saved;
    return false;
  }
  bool Symbol(char16_t c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Reads a literal in either quote; the other quote may stand inside it. An unterminated literal
  // gives nullopt, unlike an empty one.
  std::optional<std::u16string> String() {
    SkipBlanks();
    if (pos_ >= text_.size() || (text_[pos_] != u'\'' && text_[pos_] != u'"')) return std::nullopt;
    const char16_t quote = text_[pos_++];
    std::u16string value;
    while (pos_ < text_.size() && text_[pos_] != quote) {
      // A backslash makes the next character literal, so the query text USB\\VID yields USB\VID
      // and an escaped quote does not end the string.
      if (text_[pos_] == u'\\' && pos_ + 1 < text_.size()) ++pos_;
      value.push_back(text_[pos_++]);
    }
    if (pos_ >= text_.size()) return std::nullopt;
    ++pos_;
    return value;
  }

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
};

// The properties after SELECT: "*" or names separated by commas.
bool SelectList(Reader& reader) {
  if (reader.Symbol(u'*')) return true;
  do {
    // The names are checked for presence and dropped; they do not narrow what the query returns.
    // In "SELECT FROM X" the word FROM is read as a name, and the parse then fails for lack of
    // FROM.
    if (reader.Name().empty()) return false;
  } while (reader.Symbol(u','));
  return true;
}

std::optional<WqlCondition> Condition(Reader& reader) {
  WqlCondition condition;
  condition.property = reader.Name();
  if (condition.property.empty()) return std::nullopt;
  // LIKE is tried first; when it is absent Keyword restores the position, so Symbol can look for
  // '=' there.
  condition.like = reader.Keyword(u"LIKE");
  if (!condition.like && !reader.Symbol(u'=')) return std::nullopt;
  std::optional<std::u16string> value = reader.String();
  if (!value) return std::nullopt;
  condition.value = std::move(*value);
  if (condition.like) {
    auto pattern = ParseLikePattern(condition.value);
    if (!pattern) return std::nullopt;
    condition.pattern = std::move(*pattern);
  }
  return condition;
}

// Both ends of a range are included and folded like the character, so [a-f] accepts 'C'. Comparing
// found with negated flips the answer for [^...].
bool InSet(const WqlPatternPart& set, char16_t c) {
  const char16_t folded = FoldCase(c);
  bool found = false;
  for (const auto& [low, high] : set.ranges) {
    if (folded >= FoldCase(low) && folded <= FoldCase(high)) found = true;
  }
  return found != set.negated;
}

bool PartMatches(const WqlPatternPart& part, char16_t c) {
  switch (part.kind) {
    case WqlPatternPart::Kind::Literal:
      return FoldCase(part.literal) == FoldCase(c);
    case WqlPatternPart::Kind::AnyOne:
      return true;
    case WqlPatternPart::Kind::Set:
      return InSet(part, c);
    // LikeMatches handles runs itself, because a run may take no character at all.
    case WqlPatternPart::Kind::AnyRun:
      break;
  }
  return false;
}

}  // namespace

std::optional<std::vector<WqlPatternPart>> ParseLikePattern(std::u16string_view pattern) {
  std::vector<WqlPatternPart> parts;
  for (size_t i = 0; i < pattern.size(); ++i) {
    WqlPatternPart part;
    if (pattern[i] == u'%') {
      part.kind = WqlPatternPart::Kind::AnyRun;
    } else if (pattern[i] == u'_') {
      part.kind = WqlPatternPart::Kind::AnyOne;
    } else if (pattern[i] == u'[') {
      // The search starts two past the '[', so a ']' right after it is a member: "[]a]" holds ']'
      // and 'a'. The body therefore has at least one character, and "[]" is rejected as unclosed.
      const size_t close = pattern.find(u']', i + 2);
      if (close == std::u16string_view::npos) return std::nullopt;
      part.kind = WqlPatternPart::Kind::Set;
      std::u16string_view body = pattern.substr(i + 1, close - i - 1);
      // A '^' alone is the character itself, not an empty negated set.
      if (body.size() > 1 && body[0] == u'^') {
        part.negated = true;
        body.remove_prefix(1);
      }
      for (size_t j = 0; j < body.size(); ++j) {
        // A '-' makes a range only between two characters: "a-f0" gives a to f and then 0, while a
        // '-' at either end stands for itself.
        if (j + 2 < body.size() && body[j + 1] == u'-') {
          part.ranges.emplace_back(body[j], body[j + 2]);
          j += 2;
        } else {
          part.ranges.emplace_back(body[j], body[j]);
        }
      }
      i = close;
    } else {
      part.literal = pattern[i];
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

// Tracks all reachable pattern positions at once instead of backtracking, so the work is bounded
// by text length times pattern length. For "US%" and "USB" the positions go {0}, {1}, {2,3},
// {2,3}; 3 is the pattern's end, so it matches.
bool LikeMatches(std::u16string_view text, const std::vector<WqlPatternPart>& pattern) {
  // Positions of the pattern reachable after each character of the text.
  std::vector<bool> reach(pattern.size() + 1, false);
  // A run may match nothing, so its position also reaches the one after it. One ascending pass is
  // enough, even for "%%".
  auto close = [&](std::vector<bool>& states) {
    for (size_t p = 0; p < pattern.size(); ++p) {
      if (states[p] && pattern[p].kind == WqlPatternPart::Kind::AnyRun) states[p + 1] = true;
    }
  };
  reach[0] = true;
  close(reach);
  for (char16_t c : text) {
    std::vector<bool> next(pattern.size() + 1, false);
    for (size_t p = 0; p < pattern.size(); ++p) {
      if (!reach[p]) continue;
      if (pattern[p].kind == WqlPatternPart::Kind::AnyRun) next[p] = true;
      else if (PartMatches(pattern[p], c)) next[p + 1] = true;
    }
    close(next);
    reach = std::move(next);
  }
  return reach[pattern.size()];
}

std::optional<WqlQuery> ParseWql(std::u16string_view text) {
  Reader reader(text);
  WqlQuery query;
  if (!reader.Keyword(u"SELECT") || !SelectList(reader) || !reader.Keyword(u"FROM")) return std::nullopt;
  query.className = reader.Name();
  if (query.className.empty()) return std::nullopt;
  if (reader.Keyword(u"WHERE")) {
    query.where = Condition(reader);
    if (!query.where) return std::nullopt;
  }
  // Leftover text, such as a second condition after AND, makes the query invalid rather than being
  // ignored.
  if (!reader.AtEnd()) return std::nullopt;
  return query;
}
