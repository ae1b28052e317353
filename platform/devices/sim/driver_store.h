// The driver store of the simulated machine: each staged driver package is
// C:\Windows\INF\oem<n>.inf, a copy of the package's INF, beside its
// oem<n>.pnf, which here is a small text naming the INF it came from (so
// that the package's files can be found again when a device is bound).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

struct StagedPackage {
  DWORD number = 0;         // n of oem<n>.inf
  std::u16string infName;   // "oem3.inf"
  std::u16string sourceInf; // the package's INF it was staged from
};

inline constexpr char16_t kInfFolder[] = u"C:\\Windows\\INF";

// Every oem<n>.inf of the INF folder, by rising n (any n, any case).
std::vector<StagedPackage> StagedPackages();
// The INF's package in the store: an INF with the same bytes is that
// package again, else it is copied to the lowest free oem<n>.inf. Nothing
// (last error set) when the INF cannot be read or the copy fails.
std::optional<StagedPackage> StageDriverPackage(std::u16string_view infPath);
// Deletes oem<n>.inf and its .pnf; FALSE with ERROR_FILE_NOT_FOUND when the
// INF is not in the store.
BOOL DeleteStagedPackage(std::u16string_view infName);
// The Windows path of a staged INF.
std::u16string StagedInfPath(std::u16string_view infName);
