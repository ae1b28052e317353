// Settings files a person or another program may have edited: the file's
// bytes are the input; every section, key and value is read, then one key is
// written, which must change nothing else.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/sim/machine.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "tests/fuzz/machine_input.h"

namespace {

constexpr char16_t kFile[] = u"C:\\fuzz.ini";
constexpr char16_t kWrittenKey[] = u"FuzzWrittenKey";
constexpr char16_t kWrittenValue[] = u"written value";
// Enough for a handful of names; longer lists and values exercise the cuts.
constexpr DWORD kBufferUnits = 512;
// Keeps one input's work bounded.
constexpr size_t kMaxNames = 32;

std::vector<std::u16string> NameList(const WCHAR* list) {
  std::vector<std::u16string> names;
  for (const WCHAR* p = list; *p && names.size() < kMaxNames; p += names.back().size() + 1) names.emplace_back(p);
  return names;
}

std::u16string ReadValue(const std::u16string& section, const std::u16string& key, DWORD units) {
  std::vector<WCHAR> buffer(units + 1, u'#');
  const DWORD count = GetPrivateProfileStringW(section.c_str(), key.c_str(), u"", buffer.data(), units, kFile);
  if (units > 0 && (count >= units || buffer[count] != u'\0')) abort();
  if (buffer[units] != u'#') abort();
  return std::u16string(buffer.data(), count);
}

using Values = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

Values ReadEverything() {
  std::vector<WCHAR> list(kBufferUnits);
  GetPrivateProfileSectionNamesW(list.data(), kBufferUnits, kFile);
  Values values;
  for (const std::u16string& section : NameList(list.data())) {
    GetPrivateProfileStringW(section.c_str(), nullptr, u"", list.data(), kBufferUnits, kFile);
    for (const std::u16string& key : NameList(list.data())) {
      values.emplace(std::make_pair(section, key), ReadValue(section, key, kBufferUnits));
      ReadValue(section, key, 3);
      GetPrivateProfileIntW(section.c_str(), key.c_str(), -1, kFile);
    }
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzMachine();
  WriteInputFile(*MapWindowsPath(std::u16string_view(kFile)), data, size);
  WCHAR small[2];
  GetPrivateProfileSectionNamesW(small, 2, kFile);
  const Values before = ReadEverything();

  // Into the first section, so that the write lands among the file's own lines.
  const std::u16string section = before.empty() ? u"FuzzSection" : before.begin()->first.first;
  if (!WritePrivateProfileStringW(section.c_str(), kWrittenKey, kWrittenValue, kFile)) abort();
  if (ReadValue(section, kWrittenKey, kBufferUnits) != kWrittenValue) abort();
  for (const auto& [name, value] : before) {
    if (EqualsNoCase(name.second, kWrittenKey)) continue;
    if (ReadValue(name.first, name.second, kBufferUnits) != value) abort();
  }
  return 0;
}
