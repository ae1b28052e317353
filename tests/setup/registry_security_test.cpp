/*
 * Exercises the call that replaces the access lists of a driver's registry key and the keys below
 * it, using a simulated machine root in place of a real registry. Each test stores known lists,
 * runs SetRegistryTreeSecurity, then loads the registry afresh and compares what is stored.
 */
#include <gtest/gtest.h>

#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/sim/testing.h"
#include "setup/print_driver.h"

namespace {

constexpr char16_t kDriverKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\D4710LW";

TEST(RegistryTreeSecurity, EveryKeyOfAProtectedTreeGetsTwoFullEntries) {
  ScopedMachineRoot root;
  const std::u16string base = std::u16string(u"HKEY_LOCAL_MACHINE\\") + kDriverKey;
  // Administrators may read the keys and rewrite their lists but may not delete them, so the
  // SHDeleteKeyW below is refused until the lists are replaced.
  const AccessList guarded = {{kAdministratorsSid, KEY_READ | WRITE_DAC, ACCESS_ALLOWED_ACE_TYPE, 0},
                              {kLocalSystemSid, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, 0}};
  for (auto sub : {u"", u"\\Dependent Files", u"\\Dependent Files\\Deep", u"\\Other"}) {
    ASSERT_TRUE(SetRegistryKeyDacl(base + sub, guarded));
  }
  ASSERT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey), ERROR_ACCESS_DENIED);

  CPrintDriver driver;
  EXPECT_EQ(driver.SetRegistryTreeSecurity(kDriverKey), 1);
  // The comparison covers whole entries, so the last field must also have gone from 0 to 3.
  const AccessList opened = {{kAdministratorsSid, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, 3},
                             {kLocalSystemSid, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, 3}};
  RegistryKey registry = LoadRegistry();
  for (auto sub : {u"", u"\\Dependent Files", u"\\Dependent Files\\Deep", u"\\Other"}) {
    const RegistryKey* key = FindRegistryKey(registry, base + sub);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->dacl, opened);
  }
  // The parent is untouched.
  EXPECT_FALSE(FindRegistryKey(registry, u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\"
                                         u"Environments\\Windows x64\\Drivers\\Version-3")
                   ->dacl.has_value());
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey), 0);
  // The tree was deleted one line above, so the same call now answers 0.
  EXPECT_EQ(driver.SetRegistryTreeSecurity(kDriverKey), 0);
}

TEST(RegistryTreeSecurity, AKeyThatCannotBeOpenedIsLeftAlone) {
  ScopedMachineRoot root;
  const std::u16string path = std::u16string(u"HKEY_LOCAL_MACHINE\\") + kDriverKey;
  // Without WRITE_DAC the list cannot be replaced: the call answers 0 and the old list stays.
  const AccessList readOnly = {{kAdministratorsSid, KEY_READ, ACCESS_ALLOWED_ACE_TYPE, 0}};
  ASSERT_TRUE(SetRegistryKeyDacl(path, readOnly));
  CPrintDriver driver;
  EXPECT_EQ(driver.SetRegistryTreeSecurity(kDriverKey), 0);
  RegistryKey registry = LoadRegistry();
  EXPECT_EQ(FindRegistryKey(registry, path)->dacl, readOnly);
}

}  // namespace
