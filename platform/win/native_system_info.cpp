/*
 * Describes the simulated machine's processor: the architecture is read from the stored system
 * settings, where the setter writes it, while page size, granularity and the single processor are
 * fixed values.
 */
#include "platform/win/native_system_info.h"

#include "platform/win/sim/system_file.h"
#include "platform/win/sim/system_settings.h"

void GetNativeSystemInfo(LPSYSTEM_INFO info) {
  if (info == nullptr) return;
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture =
      static_cast<WORD>(ReadSystemNumber(u"Processor", u"Architecture", PROCESSOR_ARCHITECTURE_AMD64));
  info->dwPageSize = 4096;
  info->dwAllocationGranularity = 65536;
  info->dwNumberOfProcessors = 1;
  info->dwActiveProcessorMask = 1;
}

void SetSimulatedProcessorArchitecture(WORD architecture) {
  WriteSystemNumber(u"Processor", u"Architecture", architecture);
}
