/*
 * Checks what a 32-bit or 64-bit program learns about the machine it runs on, and how kernel32's
 * exports are looked up. A ViewCase sets the simulated processor and the view, then the answers on
 * WOW64, both architectures and the Program Files folder are compared. The view and the hidden
 * exports are state of the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win/errors.h"
#include "platform/win/folders.h"
#include "platform/win/module.h"
#include "platform/win/native_system_info.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sysinfo.h"
#include "platform/win/sim/testing.h"

namespace {

struct ViewCase {
  bool view32;
  WORD nativeArchitecture;
  BOOL wow64;
  WORD seenArchitecture;
  const char16_t* programFiles;
};

// gtest finds this by its name and argument type and uses it to print a case's parameter.
void PrintTo(const ViewCase& c, std::ostream* out) {
  *out << (c.view32 ? "32-bit" : "64-bit") << " program on processor " << c.nativeArchitecture;
}

class ProcessView : public ::testing::TestWithParam<ViewCase> {
 protected:
  // Done in the destructor, so the view is reset even when an ASSERT leaves the test early.
  ~ProcessView() override { SetProcess32BitView(false); }
  ScopedMachineRoot root_;
};

TEST_P(ProcessView, ProgramsSeeTheMachineAsTheirBuild) {
  const ViewCase& c = GetParam();
  SetSimulatedProcessorArchitecture(c.nativeArchitecture);
  SetProcess32BitView(c.view32);
  // 2 is neither TRUE nor FALSE, so a call that leaves the variable alone fails the comparison.
  BOOL wow64 = 2;
  ASSERT_TRUE(IsWow64Process(nullptr, &wow64));
  EXPECT_EQ(wow64, c.wow64);
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, c.seenArchitecture);
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, c.nativeArchitecture);
  WCHAR path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::u16string(path), c.programFiles);
}

// WOW64 needs a 32-bit program on a processor that is not 32-bit. On INTEL the 32-bit view is the
// native one, so the last case expects FALSE and a folder without "(x86)".
INSTANTIATE_TEST_SUITE_P(
    Views, ProcessView,
    ::testing::Values(
        ViewCase{false, PROCESSOR_ARCHITECTURE_AMD64, FALSE, PROCESSOR_ARCHITECTURE_AMD64, u"C:\\Program Files"},
        ViewCase{true, PROCESSOR_ARCHITECTURE_AMD64, TRUE, PROCESSOR_ARCHITECTURE_INTEL, u"C:\\Program Files (x86)"},
        ViewCase{true, PROCESSOR_ARCHITECTURE_IA64, TRUE, PROCESSOR_ARCHITECTURE_INTEL, u"C:\\Program Files (x86)"},
        ViewCase{true, PROCESSOR_ARCHITECTURE_INTEL, FALSE, PROCESSOR_ARCHITECTURE_INTEL, u"C:\\Program Files"}));

TEST(SystemExports, Kernel32ExportsAreFoundByNameUnlessHidden) {
  const HMODULE kernel32 = GetModuleHandleW(u"KERNEL32.DLL");
  ASSERT_NE(kernel32, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"kernel32"), kernel32);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel32, "IsWow64Process")),
            reinterpret_cast<void*>(&IsWow64Process));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel32, "GetNativeSystemInfo")),
            reinterpret_cast<void*>(&GetNativeSystemInfo));
  EXPECT_EQ(GetProcAddress(kernel32, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A hidden export is looked up like one that does not exist; it is shown again below for later
  // lookups.
  HideSystemExport("IsWow64Process", true);
  EXPECT_EQ(GetProcAddress(kernel32, "IsWow64Process"), nullptr);
  HideSystemExport("IsWow64Process", false);
  EXPECT_NE(GetProcAddress(kernel32, "IsWow64Process"), nullptr);
}

}  // namespace
