#include "platform/win/native_system_info.h"

#include <string>

#include "platform/win/machine.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

std::u16string SystemFile() { return HostPathToWindows(MachineRoot() / "system.ini"); }

}  // namespace

void GetNativeSystemInfo(LPSYSTEM_INFO info) {
  if (info == nullptr) return;
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = static_cast<WORD>(
      GetPrivateProfileIntW(u"Processor", u"Architecture", PROCESSOR_ARCHITECTURE_AMD64, SystemFile().c_str()));
  info->dwPageSize = 4096;
  info->dwAllocationGranularity = 65536;
  info->dwNumberOfProcessors = 1;
  info->dwActiveProcessorMask = 1;
}

void SetSimulatedProcessorArchitecture(WORD architecture) {
  WritePrivateProfileStringW(u"Processor", u"Architecture", Utf8ToUtf16(std::to_string(architecture)).c_str(),
                             SystemFile().c_str());
}
