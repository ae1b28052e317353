// The words of a parameter text as a started program reads them: split at
// blanks and tabs outside double quotes, the quotes removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::u16string> CommandWords(std::u16string_view text);
