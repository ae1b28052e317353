#include "ipfinder/address_finder.h"

#include "platform/win/clock.h"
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

void Search(BridgeCall mdnsNarv, BridgeCall getOnlineDevice) {
  if (mdnsNarv() > 0) return;
  for (int query = 0; query < kOnlineQueries; ++query) {
    if (getOnlineDevice() > 0) return;
    Sleep(kQueryPauseMs);
  }
}

}  // namespace

void FindPrinters(std::string_view programPath) {
  const std::string bridgePath = BridgePath(programPath);
  if (bridgePath.empty()) return;
  HMODULE bridge = LoadLibraryA(bridgePath.c_str());
  if (bridge == nullptr) return;
  const auto mdnsNarv = reinterpret_cast<BridgeCall>(GetProcAddress(bridge, "mdns_narv"));
  const auto getOnlineDevice = reinterpret_cast<BridgeCall>(GetProcAddress(bridge, "get_online_device"));
  // A bridge lacking either export is not called at all.
  if (mdnsNarv != nullptr && getOnlineDevice != nullptr) Search(mdnsNarv, getOnlineDevice);
  FreeLibrary(bridge);
}

int RunAddressFinder() {
  char programPath[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, programPath, MAX_PATH);
  // A full buffer means the path was cut short.
  if (length > 0 && length < MAX_PATH) FindPrinters(std::string_view(programPath, length));
  return 0;
}

}  // namespace ipfinder
