// Texts as the registry and the device properties hold them: UTF-16 little
// endian with a terminating null, and a list of such texts ended by one more
// null (a multi-string).
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

std::vector<BYTE> WideStringBytes(const std::u16string& text);
std::vector<BYTE> MultiStringBytes(const std::vector<std::u16string>& texts);
