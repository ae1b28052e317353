#include "ipfinder/address_finder.h"

#include "platform/holders/holder.h"
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/module.h"

#include <string>

namespace ipfinder {

namespace {

constexpr std::string_view kBridgeName = "\\NARV_STATUS.dll";
constexpr int kOnlineQueries = 3;
constexpr DWORD kQueryPauseMs = 2000;

using BridgeCall = int (*)();

// The bridge's path, or empty when the program has no folder or the name
// would not fit in a path buffer.
std::string BridgePath(std::string_view programPath) {
  const size_t cut = programPath.rfind('\\');
  if (cut == std::string_view::npos) return {};
  const std::string_view folder = programPath.substr(0, cut);
  if (folder.size() + kBridgeName.size() >= MAX_PATH - 1) return {};
  return std::string(folder).append(kBridgeName);
}

// The program's own path, whole: a path cut to a path buffer could end
// inside the folder and so name another folder, or lose the folder's end
// only because the program's file name is long. Empty when it cannot be had.
std::string ProgramPath() {
  constexpr DWORD kLongestPath = 32768;
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return path.substr(0, length);
    if (path.size() >= kLongestPath) return {};
    path.resize(path.size() * 2);
  }
}

// Why a bridge call answered below 0, the bridge's result for a component
// that could not be loaded or failed; read at once, before anything else
// sets the last error.
std::string ComponentFailure(std::string_view exportName, const std::string& bridgePath) {
  if (GetLastError() == ERROR_MOD_NOT_FOUND) {
    return "the status bridge " + bridgePath + " cannot load its status component: nothing was searched";
  }
  return "the status component behind " + bridgePath + " failed in " + std::string(exportName) +
         ": the search did not complete and its list of printers is not up to date";
}

// Answers why the search could not run, empty when it ran (whether or not
// it found anything).
std::string Search(BridgeCall mdnsNarv, BridgeCall getOnlineDevice, const std::string& bridgePath) {
  const int discovered = mdnsNarv();
  if (discovered < 0) return ComponentFailure("mdns_narv", bridgePath);
  if (discovered > 0) return {};
  for (int query = 0; query < kOnlineQueries; ++query) {
    const int online = getOnlineDevice();
    if (online < 0) return ComponentFailure("get_online_device", bridgePath);
    if (online > 0) return {};
    Sleep(kQueryPauseMs);
  }
  return {};
}

}  // namespace

std::string FindPrinters(std::string_view programPath) {
  const std::string bridgePath = BridgePath(programPath);
  if (bridgePath.empty()) return "no path to the status bridge NARV_STATUS.dll beside " + std::string(programPath);
  LibraryHolder bridge(LoadLibraryA(bridgePath.c_str()));
  if (!bridge.Valid()) return "cannot load the status bridge " + bridgePath;
  const auto mdnsNarv = reinterpret_cast<BridgeCall>(GetProcAddress(bridge.get(), "mdns_narv"));
  const auto getOnlineDevice = reinterpret_cast<BridgeCall>(GetProcAddress(bridge.get(), "get_online_device"));
  // A bridge lacking either export is not called at all.
  if (mdnsNarv == nullptr || getOnlineDevice == nullptr) {
    return "the status bridge " + bridgePath + " lacks mdns_narv or get_online_device";
  }
  return Search(mdnsNarv, getOnlineDevice, bridgePath);
}

std::string FindPrintersBesideProgram() {
  const std::string programPath = ProgramPath();
  if (programPath.empty()) return "cannot tell the program's own folder";
  return FindPrinters(programPath);
}

}  // namespace ipfinder
