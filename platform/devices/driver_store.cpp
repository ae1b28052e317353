/*
 * Keeps staged driver packages as pairs of files in the INF folder: "oem<n>.inf" with the
 * package's bytes and a ".pnf" that records where it came from. The folder is the only record and
 * is scanned on each listing. Staging compares content with what is listed and gives a number only
 * to new content; listing and deleting accept the same names.
 */
#include "platform/devices/sim/driver_store.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

namespace {

namespace fs = std::filesystem;

// n of a file name "oem<n>.inf" in any case; nothing for other names.
std::optional<DWORD> OemNumber(std::u16string_view name) {
  // Eight characters are the shortest name: "oem", one digit and ".inf".
  if (name.size() < 8 || !EqualsNoCase(name.substr(0, 3), u"oem") || !EqualsNoCase(name.substr(name.size() - 4), u".inf")) {
    return std::nullopt;
  }
  std::u16string_view digits = name.substr(3, name.size() - 7);
  // Nine digits at most keep n within a DWORD, and refusing a leading zero leaves one spelling for
  // each number: "oem0.inf" counts, "oem01.inf" does not.
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == u'0')) return std::nullopt;
  DWORD n = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + static_cast<DWORD>(c - u'0');
  }
  return n;
}

// Cuts four characters unchecked, so the name must already have passed OemNumber or been built
// here.
std::u16string PnfName(std::u16string_view infName) {
  return std::u16string(infName.substr(0, infName.size() - 4)) + u".pnf";
}

std::u16string SourceOf(const fs::path& pnf) {
  // Without a ".pnf" or a Source line the source is empty, and the package is still listed.
  const std::string text = ReadStoreFile(pnf).value_or(std::string());
  for (std::string_view line : TextLines(text)) {
    const auto entry = SplitKeyValue(line);
    if (entry && entry->key == "Source") return Utf8ToUtf16(entry->value);
  }
  return {};
}

}  // namespace

std::u16string StagedInfPath(std::u16string_view infName) {
  return std::u16string(kInfFolder) + u"\\" + std::u16string(infName);
}

std::vector<StagedPackage> StagedPackages() {
  std::vector<StagedPackage> packages;
  const std::optional<fs::path> folder = MapOrCreateWindowsFolder(kInfFolder);
  std::error_code error;
  if (!folder) return packages;
  // With the error argument, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : fs::directory_iterator(*folder, error)) {
    const std::u16string name = entry.path().filename().u16string();
    const std::optional<DWORD> n = OemNumber(name);
    if (!n || !entry.is_regular_file(error)) continue;
    packages.push_back({*n, name, SourceOf(*folder / PnfName(name))});
  }
  // Directory order is unspecified, and sorting by name would put oem10 before oem2.
  std::sort(packages.begin(), packages.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return packages;
}

std::optional<StagedPackage> StageDriverPackage(std::u16string_view infPath) {
  const std::optional<fs::path> source = MapWindowsPath(infPath);
  const std::optional<std::string> bytes = source ? ReadHostFile(*source) : std::nullopt;
  const std::optional<fs::path> folder = MapOrCreateWindowsFolder(kInfFolder);
  if (!bytes || !folder) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::set<DWORD> taken;
  for (const StagedPackage& package : StagedPackages()) {
    // The same bytes are not staged twice: the existing package comes back with the source
    // recorded for it then, even if infPath differs.
    if (ReadHostFile(*folder / package.infName) == bytes) return package;
    taken.insert(package.number);
  }
  // Finds the lowest free number: with 0, 1 and 3 taken it stops at 2, so the number of a deleted
  // package is used again.
  DWORD n = 0;
  while (taken.count(n)) ++n;
  StagedPackage package{n, u"oem" + Utf8ToUtf16(std::to_string(n)) + u".inf", HostPathToWindows(*source)};
  const std::string pnf = "[Package]\r\nSource=" + Utf16ToUtf8(package.sourceInf) + "\r\n";
  if (!WriteFileAtomically(*folder / package.infName, *bytes) ||
      !WriteFileAtomically(*folder / PnfName(package.infName), pnf)) {
    SetLastError(ERROR_WRITE_FAULT);
    return std::nullopt;
  }
  return package;
}

BOOL DeleteStagedPackage(std::u16string_view infName) {
  const std::optional<fs::path> folder = MapOrCreateWindowsFolder(kInfFolder);
  std::error_code error;
  // The name test comes before any path is built, so only "oem<n>.inf" can be deleted here, and
  // PnfName gets a name it can cut.
  if (!folder || !OemNumber(infName)) return FailWith(ERROR_FILE_NOT_FOUND);
  const std::optional<fs::path> inf = MapWindowsPath(StagedInfPath(infName));
  // fs::remove answers false for a file that is not there as well as for a failed deletion, so
  // both give the same error.
  if (!inf || !fs::remove(*inf, error)) return FailWith(ERROR_FILE_NOT_FOUND);
  // The result is ignored because the ".inf" alone makes a package; once it is gone, the package
  // is no longer listed.
  if (const auto pnf = MapWindowsPath(StagedInfPath(PnfName(infName)))) fs::remove(*pnf, error);
  return TRUE;
}
