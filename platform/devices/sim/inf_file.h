// The reader of setup information (INF) files that the device installation
// services, the driver store and the modelled driver tools share: sections,
// the setup class, the models of each manufacturer, [Strings] substitution
// and the files an install section copies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct InfFile {
  // Sections in file order; each line without its comment, continuation
  // lines joined. A section named twice is one section with the lines of both.
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> sections;

  // Names match without regard to case; null when there is no such section.
  const std::vector<std::u16string>* Section(std::u16string_view name) const;
};

// Any bytes parse: UTF-16 little endian after its byte-order mark, UTF-8
// otherwise.
InfFile ParseInf(std::string_view bytes);
// The INF at a Windows path; nothing (last error set) when it cannot be read.
std::optional<InfFile> ReadInf(std::u16string_view path);

// "%key%" replaced by the key's value of [Strings] (kept as it is when the
// key is missing), "%%" by "%".
std::u16string InfExpand(const InfFile& inf, std::u16string_view text);
// A line split at its first '=' outside quotes; nothing for a line without one.
std::optional<std::pair<std::u16string, std::u16string>> InfKeyValue(std::u16string_view line);
// The comma-separated fields of a value, trimmed and unquoted.
std::vector<std::u16string> InfFields(std::u16string_view value);
// The first value of key in section, expanded; nothing when absent.
std::optional<std::u16string> InfValue(const InfFile& inf, std::u16string_view section, std::u16string_view key);

struct InfClass {
  std::u16string name;  // [Version] Class
  std::u16string guid;  // [Version] ClassGUID, "{...}"
};
// Nothing when [Version] names no class GUID.
std::optional<InfClass> InfSetupClass(const InfFile& inf);

struct InfDriver {
  std::u16string description;     // the model's name, expanded
  std::u16string manufacturer;    // expanded
  std::u16string installSection;  // the decorated section when the INF has one for x64
  std::u16string hardwareId;
  std::vector<std::u16string> compatibleIds;
};
// Every model of every manufacturer, in file order; for a manufacturer
// with an x64 decoration, its decorated models section when present.
std::vector<InfDriver> InfDrivers(const InfFile& inf);
// Whether the driver is made for a device of these ids (any case).
bool InfDriverFits(const InfDriver& driver, const std::vector<std::u16string>& deviceIds);
// The file names that the install section's CopyFiles entries name:
// "@file" directly, other entries through the file-list sections.
std::vector<std::u16string> InfCopyFiles(const InfFile& inf, std::u16string_view installSection);
// The folder, relative to the INF's, that a file to copy comes from:
// [SourceDisksFiles] gives its disk (and a subfolder), [SourceDisksNames]
// the disk's path ("\\pc\\amd64"); the x64 sections come first. Empty for a
// file that they do not list.
std::u16string InfSourceFolder(const InfFile& inf, std::u16string_view file);
