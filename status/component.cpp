#include "status/component.h"

namespace status {

const clr::TypeInfo* StatusClass() {
  // Beside the bridge itself, whatever folder the calling program runs from.
  const std::filesystem::path folder = clr::FolderOfModule(reinterpret_cast<const void*>(&StatusClass));
  if (folder.empty()) return nullptr;
  return clr::LoadType(folder / "D4710LW_SNMP_STATUS.dll", {"D4710LW_SNMP_STATUS", "1.0.0.0"},
                       "NARV_SNMP_STATUS.SNMP_status");
}

}  // namespace status
