/*
 * Splits a command line at spaces and tabs outside quotes; quotes are dropped and only switch
 * quoting, so a"b c"d is the one word ab cd.
 */
#include "platform/win/process/sim/command_words.h"

std::vector<std::u16string> CommandWords(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::u16string word;
  bool quoted = false;
  // A quote sets this too, so "" gives an empty word while a run of blanks gives none.
  bool any = false;
  for (char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}
