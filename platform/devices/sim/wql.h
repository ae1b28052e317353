// The part of WQL that the machine's WMI answers: "SELECT * FROM <class>"
// with an optional "WHERE <property> LIKE|= <string>". Keywords, classes
// and properties in any case; strings in single or double quotes, where a
// backslash takes the next character as it is. LIKE patterns: % any run,
// _ one character, [abc] [a-z] [^abc] one of (or none of) a set; [%] is a
// literal %. Comparisons ignore case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WqlPatternPart {
  enum class Kind { Literal, AnyRun, AnyOne, Set } kind = Kind::Literal;
  char16_t literal = 0;
  bool negated = false;
  std::vector<std::pair<char16_t, char16_t>> ranges;  // of a set
};

struct WqlCondition {
  std::u16string property;
  bool like = false;
  std::u16string value;
  std::vector<WqlPatternPart> pattern;  // of a LIKE
};

struct WqlQuery {
  std::u16string className;
  std::optional<WqlCondition> where;
};

// Nothing for a text outside that grammar (or a damaged pattern).
std::optional<WqlQuery> ParseWql(std::u16string_view text);
std::optional<std::vector<WqlPatternPart>> ParseLikePattern(std::u16string_view pattern);
bool LikeMatches(std::u16string_view text, const std::vector<WqlPatternPart>& pattern);
