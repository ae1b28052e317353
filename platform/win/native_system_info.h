// The processor the simulated machine reports, kept beside its version in
// "system.ini" under the machine root:
//   [Processor]  Architecture=9   (PROCESSOR_ARCHITECTURE_AMD64)
// A missing entry reads as a 64-bit machine.
#pragma once

#include "platform/win/types.h"

constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;

struct SYSTEM_INFO {
  union {
    DWORD dwOemId;
    struct {
      WORD wProcessorArchitecture;
      WORD wReserved;
    };
  };
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

void GetNativeSystemInfo(LPSYSTEM_INFO info);
// The processor as this process sees it: x86 for a 32-bit program on a
// 64-bit machine.
void GetSystemInfo(LPSYSTEM_INFO info);
