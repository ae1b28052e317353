/*
 * Drives the registry calls against a simulated machine: values and their sizes, paths and
 * enumeration, deletion, and access lists. Tests make keys with full access, then reopen some with
 * narrower rights to see what those allow. The fixture holds the machine's root for the length of
 * a test, and one test also reads the store's text file beneath that root and checks that it
 * parses back unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/memory.h"
#include "platform/win/registry/registry.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

namespace {

constexpr char16_t kDriverKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\D4710LW";

// The caller owns the returned key and closes it. Failure is recorded with EXPECT because gtest's
// ASSERT cannot be used in a function that returns a value.
HKEY Create(LPCWSTR path) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
  return key;
}

LONG Open(LPCWSTR path, REGSAM access, HKEY* key) { return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, access, key); }

// Copies the view to gain a terminator, which the stored size counts in bytes: the 11 characters
// of 30319-30319 give (11 + 1) * 2 = 24. A failed ASSERT leaves only this helper, not the calling
// test.
void SetText(HKEY key, LPCWSTR name, std::u16string_view text) {
  std::u16string data(text);
  ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>((data.size() + 1) * 2)),
            0);
}

std::vector<std::u16string> Subkeys(HKEY key) {
  std::vector<std::u16string> names;
  WCHAR name[260];
  // Any status but success ends the list, so a real error looks like a shorter list to the caller.
  for (DWORD i = 0;; ++i) {
    // Set anew each round, because the call replaces it with the length of the name it returned,
    // without the terminator.
    DWORD size = 260;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != 0) break;
    names.emplace_back(name, size);
  }
  return names;
}

class Registry : public ::testing::Test {
 protected:
  ScopedMachineRoot root_;
};

TEST_F(Registry, ValuesAreStoredAndReadBackWithTheirSizes) {
  HKEY key = Create(u"SOFTWARE\\Microsoft\\.NETFramework\\policy\\v4.0");
  SetText(key, u"30319", u"30319-30319");
  const DWORD count = 0x1e;
  ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4), 0);
  // A zero, a line feed and a byte that is not ASCII, under a name with quotes and a line feed,
  // must all survive a store kept as lines of text.
  const BYTE odd[] = {0, 1, 0x0a, 0xff};
  ASSERT_EQ(RegSetValueExW(key, u"odd \"name\"\n", 0, REG_BINARY, odd, 4), 0);
  RegCloseKey(key);

  // Spelled in other case than at creation, since key paths match without regard to case; the
  // value name count below does too.
  ASSERT_EQ(Open(u"software\\MICROSOFT\\.netframework\\Policy\\V4.0", KEY_READ, &key), 0);
  DWORD type = 0, size = 0;
  // With a null data pointer the call only reports type and size.
  ASSERT_EQ(RegQueryValueExW(key, u"30319", nullptr, &type, nullptr, &size), 0);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 24u);
  WCHAR text[12];
  // 10 bytes are too few for 24. The refused call leaves the needed size in the variable, and the
  // next query passes it on as the room in text, which is 12 units or 24 bytes.
  size = 10;
  EXPECT_EQ(RegQueryValueExW(key, u"30319", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 24u);
  ASSERT_EQ(RegQueryValueExW(key, u"30319", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), 0);
  EXPECT_EQ(std::u16string(text), u"30319-30319");
  DWORD read = 0;
  size = 4;
  ASSERT_EQ(RegQueryValueExW(key, u"count", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), 0);
  EXPECT_EQ(read, 0x1eu);
  BYTE back[4];
  size = 4;
  ASSERT_EQ(RegQueryValueExW(key, u"odd \"name\"\n", nullptr, &type, back, &size), 0);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(std::memcmp(back, odd, 4), 0);
  EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  // A key opened for reading cannot be written.
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(key);

  // The store is text a person can read, and reads back to the same keys.
  const std::string text8 = ReadHostFile(root_.path() / "C/Windows/System32/config/registry.txt").value();
  // Only the first character of the line after Count is checked, so this does not fix how that
  // line goes on.
  EXPECT_NE(text8.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\.NETFramework\\policy\\v4.0]\n\"30319\"=sz:30319-30319\n"
                       "\"Count\"=dword:0000001e\n#"),
            std::string::npos);
  const RegistryRead store = ReadRegistryText(text8);
  ASSERT_FALSE(store.unreadable);
  // With the same tree given as old and new state nothing has changed, so the text must come back
  // byte for byte.
  EXPECT_EQ(RegistryTextAfter(text8, store.root, store.root), text8);
}

TEST_F(Registry, PathsAndEnumeration) {
  // Created out of order, to show that enumeration sorts the names.
  for (auto name : {u"SOFTWARE\\T\\beta", u"SOFTWARE\\T\\Alpha", u"SOFTWARE\\T\\gamma"}) RegCloseKey(Create(name));
  HKEY key = nullptr;
  // One trailing backslash is accepted, whereas the leading and the doubled one below are bad
  // paths rather than missing keys.
  ASSERT_EQ(Open(u"SOFTWARE\\T\\", KEY_READ, &key), 0);
  EXPECT_EQ(Subkeys(key), (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
  WCHAR name[5];
  DWORD size = 5;  // "gamma" needs six units with its terminator
  // Index 2 is gamma only because of the sorted order checked above.
  EXPECT_EQ(RegEnumKeyExW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  RegCloseKey(key);

  HKEY none = nullptr;
  EXPECT_EQ(Open(u"SOFTWARE\\Nothing", KEY_READ, &none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(u"\\SOFTWARE", KEY_READ, &none), ERROR_BAD_PATHNAME);
  EXPECT_EQ(Open(u"SOFTWARE\\\\T", KEY_READ, &none), ERROR_BAD_PATHNAME);
  DWORD disposition = 0;
  // alpha finds the Alpha made earlier, so the key is reported as opened and no second one is
  // made.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T\\alpha", 0, nullptr, 0, KEY_READ, nullptr, &key,
                            &disposition),
            0);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);
  // A key made on the way, its parent existing or not, is a new key.
  for (const char16_t* fresh : {u"SOFTWARE\\T\\delta", u"SOFTWARE\\U\\epsilon"}) {
    // Cleared so that the result of the round before cannot satisfy the check.
    disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, fresh, 0, nullptr, 0, KEY_READ, nullptr, &key, &disposition), 0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY) << Utf16ToUtf8(fresh);
    RegCloseKey(key);
  }
  // The loop has already closed this key, and a second close must be refused.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, KeysAreDeletedOneByOneOrAsATree) {
  RegCloseKey(Create(u"SOFTWARE\\T\\a\\b"));
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T\\a"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T\\a\\b"), 0);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T\\a\\b"), ERROR_FILE_NOT_FOUND);
  // Key a is still there from above; b and c are made below it, so the tree delete has several
  // levels to remove.
  RegCloseKey(Create(u"SOFTWARE\\T\\a\\b\\c"));
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T"), 0);
  HKEY key = nullptr;
  EXPECT_EQ(Open(u"SOFTWARE\\T", KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// A spooler driver key as the spooler leaves it: administrators may only
// read it and change its access list, on every level of the tree.
TEST_F(Registry, ProtectedTreeIsDeletedOnlyAfterItsListsAreOpened) {
  // The flags of 0 mean that neither entry is inherited, so each level of the tree gets this list
  // by itself.
  const AccessList guarded = {{kAdministratorsSid, KEY_READ | WRITE_DAC, ACCESS_ALLOWED_ACE_TYPE, 0},
                              {kLocalSystemSid, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, 0}};
  // The helper takes the hive as part of the path, unlike the registry calls, which get it as a
  // handle.
  const std::u16string base = std::u16string(u"HKEY_LOCAL_MACHINE\\") + kDriverKey;
  for (auto sub : {u"", u"\\Dependent", u"\\Dependent\\Deep"}) ASSERT_TRUE(SetRegistryKeyDacl(base + sub, guarded));

  HKEY key = nullptr;
  EXPECT_EQ(Open(kDriverKey, KEY_ALL_ACCESS, &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey), ERROR_ACCESS_DENIED);
  // The path is spelled out because only literals can be joined by placing them side by side;
  // kDriverKey is an array.
  EXPECT_EQ(Open(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\D4710LW"
                 u"\\Dependent\\Deep",
                 KEY_READ, &key),
            0);  // nothing was deleted
  RegCloseKey(key);

  // Opening the deepest key's list alone is not enough; each level needs it.
  const AccessList open = {{kAdministratorsSid, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, 3}};
  // Replaces the list of one key with a single entry giving administrators full access. A failed
  // ASSERT in here leaves the lambda only, and the test goes on.
  auto openList = [&](const std::u16string& path) {
    HKEY k = nullptr;
    // Asks for exactly what the guarded list grants; KEY_ALL_ACCESS would be refused, as shown
    // above.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, WRITE_DAC | KEY_READ, &k), 0);
    PACL acl = nullptr;
    PSID admins = nullptr;
    AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 2, 32, 544, 0, 0, 0, 0, 0, 0, &admins);
    EXPLICIT_ACCESS_W entry{KEY_ALL_ACCESS, SET_ACCESS, SUB_CONTAINERS_AND_OBJECTS_INHERIT,
                            {nullptr, NO_MULTIPLE_TRUSTEE, TRUSTEE_IS_SID, TRUSTEE_IS_GROUP, static_cast<LPWSTR>(admins)}};
    // No old list is passed in, so the new one holds this entry alone and the local system's entry
    // is dropped.
    ASSERT_EQ(SetEntriesInAclW(1, &entry, nullptr, &acl), 0u);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    // The descriptor points to the list instead of copying it, so the list may be freed only after
    // RegSetKeySecurity has returned.
    SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
    EXPECT_EQ(RegSetKeySecurity(k, DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION, &sd), 0);
    // Each allocation has its own release: FreeSid for the SID, LocalFree for the list made by
    // SetEntriesInAclW.
    FreeSid(admins);
    LocalFree(acl);
    RegCloseKey(k);
  };
  openList(std::u16string(kDriverKey) + u"\\Dependent\\Deep");
  // The two upper levels are still guarded, so the tree delete is refused as before.
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey), ERROR_ACCESS_DENIED);
  openList(std::u16string(kDriverKey) + u"\\Dependent");
  openList(kDriverKey);
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kDriverKey), 0);

  // Without WRITE_DAC a key's list cannot be changed.
  RegCloseKey(Create(u"SOFTWARE\\T"));
  // The key was created with full access a line earlier, so the refusal below comes from the
  // rights this handle was opened with, not from the key's list.
  ASSERT_EQ(Open(u"SOFTWARE\\T", KEY_READ, &key), 0);
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

}  // namespace
