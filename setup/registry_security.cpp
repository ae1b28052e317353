/*
 * Replaces the access list of registry keys with one that gives full access to the Administrators
 * group and the local system account. SetRegistryTreeSecurity walks a tree below
 * HKEY_LOCAL_MACHINE and hands each key it can open to SetRegistryKeySecurity, which builds the
 * list and applies it. A subkey that cannot be opened is passed over and the walk goes on.
 */
#include "platform/holders/service_holder.h"
#include "platform/win/memory.h"
#include "platform/win/security/security.h"
#include "setup/print_driver.h"

#include <memory>

namespace {

struct SidFree {
  void operator()(void* sid) const { FreeSid(sid); }
};
using SidHolder = std::unique_ptr<void, SidFree>;
struct LocalFreer {
  void operator()(ACL* acl) const { LocalFree(acl); }
};
using AclHolder = std::unique_ptr<ACL, LocalFreer>;

constexpr SECURITY_INFORMATION kDaclAndLabel = 0x14;
constexpr DWORD kSubkeyNameChars = MAX_PATH;

EXPLICIT_ACCESS_W FullAccessFor(PSID sid) {
  EXPLICIT_ACCESS_W entry{};
  entry.grfAccessPermissions = KEY_ALL_ACCESS;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
  entry.Trustee.ptstrName = static_cast<LPWSTR>(sid);
  return entry;
}

}  // namespace

void CPrintDriver::SetRegistryKeySecurity(HKEY key) {
  PSID admins = nullptr;
  PSID system = nullptr;
  if (!AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                0, 0, 0, 0, &admins)) {
    return;
  }
  // Takes the SID at once, so the early returns below free it; the entries hold the bare pointer,
  // so the holder must outlive SetEntriesInAclW.
  const SidHolder adminsHolder(admins);
  if (!AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system)) {
    return;
  }
  const SidHolder systemHolder(system);
  EXPLICIT_ACCESS_W entries[] = {FullAccessFor(admins), FullAccessFor(system)};
  PACL acl = nullptr;
  // No old list is passed in, so the new one holds these two entries and nothing else.
  if (SetEntriesInAclW(2, entries, nullptr, &acl) != 0) return;
  const AclHolder aclHolder(acl);
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE)) {
    return;
  }
  // The descriptor only points at the list, so aclHolder must still hold it here.
  RegSetKeySecurity(key, kDaclAndLabel, &descriptor);
}

int CPrintDriver::SetRegistryTreeSecurity(const std::u16string& keyPath) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, WRITE_DAC | KEY_READ, &opened) != 0) return 0;
  const RegistryKeyHolder key(opened);
  WCHAR name[kSubkeyNameChars];
  for (DWORD index = 0;; ++index) {
    // The call overwrites size with the length of the name, so the capacity is set again for each
    // subkey.
    DWORD size = kSubkeyNameChars;
    if (RegEnumKeyExW(opened, index, name, &size, nullptr, nullptr, nullptr, nullptr) != 0) break;
    SetRegistryTreeSecurity(keyPath + u"\\" + std::u16string(name, size));
  }
  // The key itself comes after its subkeys, so the walk below it ran under its old access list.
  SetRegistryKeySecurity(opened);
  return 1;
}
