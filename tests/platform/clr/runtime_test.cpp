/*
 * Checks how a managed type is found and its methods are bound. LoadType wants the file, assembly
 * name, version and full type name to agree; FindStatic and FindInstance want the method's name,
 * kind of binding and signature to agree. A mismatch gives null from these lookups, while a call
 * through the fixture's helpers raises clr::Exception instead.
 */
#include "platform/clr/runtime.h"
#include "tests/platform/clr/support/installed_component.h"
#include "tests/status/support/built_files.h"

#include <fstream>

using clr::Int32;
using clr::String;

using RuntimeLoad = InstalledComponent;

TEST_F(RuntimeLoad, FindsAClassOnlyInTheAssemblyAndVersionAskedFor) {
  // A file that exists but is no library must give null, just as a missing one does.
  std::ofstream(folder / "text.dll") << "not a library";
  struct Case {
    std::filesystem::path file;
    clr::AssemblyRef ref;
    const char* typeName;
    bool found;
  };
  const Case cases[] = {
      {file, kComponent, kStatusClass, true},
      {file, {"D4710LW_SNMP_STATUS", "2.0.0.0"}, kStatusClass, false},
      {file, {"OTHER_ASSEMBLY", "1.0.0.0"}, kStatusClass, false},
      {file, kComponent, "NARV_SNMP_STATUS.Other", false},
      {file, kComponent, "SNMP_status", false},
      {folder / "missing.dll", kComponent, kStatusClass, false},
      {folder / "text.dll", kComponent, kStatusClass, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clr::LoadType(c.file, c.ref, c.typeName) != nullptr, c.found) << c.file << " " << c.typeName;
  }
}

TEST_F(RuntimeLoad, NeverSearchesForABareFileName) {
  // The build folder, on this program's library search path, holds the
  // component too; a bare name must still not reach it.
  ASSERT_TRUE(std::filesystem::exists(BinDir() / "D4710LW_SNMP_STATUS.dll"));
  EXPECT_EQ(clr::LoadType("D4710LW_SNMP_STATUS.dll", kComponent, kStatusClass), nullptr);
}

TEST_F(RuntimeLoad, KnowsTheFolderAnAssemblyWasLoadedFrom) {
  // The construct function lies inside the loaded component, so its address leads back to that
  // component's folder.
  EXPECT_EQ(clr::FolderOfModule(reinterpret_cast<const void*>(type->construct)), folder);
}

TEST_F(RuntimeLoad, BindsAMethodOnlyByItsNameBindingAndShape) {
  EXPECT_NE(clr::FindStatic<Int32()>(*type, "mDNS_narv"), nullptr);
  EXPECT_NE(clr::FindInstance<String(String, String)>(*type, "get_snmp_status"), nullptr);

  // Each line departs from a working lookup above in one respect: letter case, return type,
  // binding, parameter count, then binding again.
  EXPECT_EQ(clr::FindStatic<Int32()>(*type, "mdns_narv"), nullptr);
  EXPECT_EQ(clr::FindStatic<bool()>(*type, "mDNS_narv"), nullptr);
  EXPECT_EQ(clr::FindInstance<Int32()>(*type, "mDNS_narv"), nullptr);
  EXPECT_EQ(clr::FindInstance<String(String)>(*type, "get_snmp_status"), nullptr);
  EXPECT_EQ(clr::FindStatic<String(String, String)>(*type, "get_snmp_status"), nullptr);
}

TEST_F(RuntimeLoad, CallingAMissingMethodRaisesAManagedError) {
  // The method exists but takes no argument, so a call of the wrong shape counts as a missing
  // method.
  EXPECT_THROW(Static<Int32(String)>("mDNS_narv", String(u"x")), clr::Exception);
  EXPECT_THROW(Instance<void()>("no_such_method"), clr::Exception);
}
