/*
 * Checks SIDs, access lists and access decisions, from raw bytes up to text. Entries built from
 * SIDs go through SetEntriesInAclW into an allocated ACL, which is compared byte for byte and
 * decoded into an AccessList. Later cases merge new entries into an old list, weigh requested
 * rights against the token, and turn a list into text and back. The entries borrow their SIDs, so
 * the Sids object must outlive them, and a list from SetEntriesInAclW is released with LocalFree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/memory.h"
#include "platform/win/security/security.h"
#include "platform/win/security/sim/security_sim.h"

namespace {

struct Sids {
  PSID admins = nullptr;
  PSID system = nullptr;
  Sids() {
    AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                             0, 0, 0, &admins);
    AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
  }
  ~Sids() {
    FreeSid(admins);
    FreeSid(system);
  }
};

EXPLICIT_ACCESS_W Entry(PSID sid, ACCESS_MODE mode, DWORD rights) {
  EXPLICIT_ACCESS_W e{};
  e.grfAccessPermissions = rights;
  e.grfAccessMode = mode;
  e.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  e.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  e.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
  // TRUSTEE_IS_SID above makes this field be read as a SID pointer instead of a name, hence the
  // cast.
  e.Trustee.ptstrName = static_cast<LPWSTR>(sid);
  return e;
}

TEST(Sids, WellKnownSidsHaveTheirTextAndLayout) {
  Sids sids;
  EXPECT_EQ(SidToText(sids.admins), u"S-1-5-32-544");
  EXPECT_EQ(SidToText(sids.system), u"S-1-5-18");
  const std::vector<BYTE> bytes(static_cast<BYTE*>(sids.admins), static_cast<BYTE*>(sids.admins) + 16);
  // Revision 1, two sub-authorities, six authority bytes ending in 5, then 32 and 544 as
  // little-endian DWORDs; 544 is 0x220, stored as 0x20, 2, 0, 0.
  EXPECT_EQ(bytes, (std::vector<BYTE>{1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0}));
  EXPECT_EQ(GetLengthSid(sids.system), 12u);
  EXPECT_FALSE(EqualSid(sids.admins, sids.system));
  PSID tooMany = nullptr;
  // The call takes at most eight sub-authorities, so a count of nine is refused.
  EXPECT_FALSE(AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 9, 0, 0, 0, 0, 0, 0, 0, 0, &tooMany));
}

TEST(Acls, TwoSetEntriesMakeTheListByteForByte) {
  Sids sids;
  EXPLICIT_ACCESS_W entries[] = {Entry(sids.admins, SET_ACCESS, 0xF003F), Entry(sids.system, SET_ACCESS, 0xF003F)};
  PACL acl = nullptr;
  ASSERT_EQ(SetEntriesInAclW(2, entries, nullptr, &acl), 0u);
  // Header, then each entry: type, flags (inherit 3), size, mask, SID.
  const std::vector<BYTE> expected = {2, 0, 52, 0, 2, 0, 0, 0,                                    //
                                      0, 3, 24, 0, 0x3F, 0, 0x0F, 0,                              //
                                      1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0,          //
                                      0, 3, 20, 0, 0x3F, 0, 0x0F, 0, 1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
  // The 52 bytes are the 8-byte header plus entries of 24 and 20, each being 8 bytes of its own
  // followed by a SID of 16 or 12.
  EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<BYTE*>(acl), reinterpret_cast<BYTE*>(acl) + 52), expected);

  SECURITY_DESCRIPTOR sd;
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  EXPECT_FALSE(DescriptorDacl(&sd).has_value());
  // The descriptor keeps the pointer and not a copy, so the list may be freed only after it has
  // been decoded.
  ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE));
  const AccessList decoded = DescriptorDacl(&sd).value();
  EXPECT_EQ(decoded, (AccessList{{kAdministratorsSid, 0xF003F, ACCESS_ALLOWED_ACE_TYPE, 3},
                                 {kLocalSystemSid, 0xF003F, ACCESS_ALLOWED_ACE_TYPE, 3}}));
  LocalFree(acl);
}

TEST(Acls, ModesMergeWithTheOldList) {
  Sids sids;
  EXPLICIT_ACCESS_W first[] = {Entry(sids.admins, GRANT_ACCESS, 0x1), Entry(sids.system, GRANT_ACCESS, 0x2)};
  PACL old = nullptr;
  ASSERT_EQ(SetEntriesInAclW(2, first, nullptr, &old), 0u);
  EXPLICIT_ACCESS_W second[] = {Entry(sids.admins, SET_ACCESS, 0x8), Entry(sids.system, REVOKE_ACCESS, 0),
                                Entry(sids.system, DENY_ACCESS, 0x4)};
  PACL merged = nullptr;
  // SET replaces the administrators' old 0x1 with 0x8, where a grant would have given 0x9. REVOKE
  // drops the system's 0x2, and the new denial is placed ahead of the allowed entry.
  ASSERT_EQ(SetEntriesInAclW(3, second, old, &merged), 0u);
  EXPECT_EQ(DecodeAcl(merged).value(), (AccessList{{kLocalSystemSid, 0x4, ACCESS_DENIED_ACE_TYPE, 3},
                                                   {kAdministratorsSid, 0x8, ACCESS_ALLOWED_ACE_TYPE, 3}}));
  EXPLICIT_ACCESS_W byName = Entry(sids.admins, SET_ACCESS, 1);
  byName.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  PACL refused = nullptr;
  EXPECT_EQ(SetEntriesInAclW(1, &byName, nullptr, &refused), 87u);
  LocalFree(old);
  LocalFree(merged);
}

TEST(Acls, TokenAccessAndTextForm) {
  const AccessList list = {{kAdministratorsSid, 0x20019, ACCESS_ALLOWED_ACE_TYPE, 3},
                           {kUsersSid, 0x40000, ACCESS_ALLOWED_ACE_TYPE, 0},
                           {u"S-1-5-18", 0xF003F, ACCESS_ALLOWED_ACE_TYPE, 0}};
  ACCESS_MASK granted = 0;
  EXPECT_TRUE(AccessAllowed(list, 0x60019, &granted));  // read from one group, WRITE_DAC from another
  EXPECT_EQ(granted, 0x60019u);
  EXPECT_FALSE(AccessAllowed(list, 0x10000, nullptr));  // DELETE: only SYSTEM, not in the token
  // MAXIMUM_ALLOWED asks for whatever the token can get: 0x20019 | 0x40000 = 0x60019, with nothing
  // from the SYSTEM entry.
  EXPECT_TRUE(AccessAllowed(list, MAXIMUM_ALLOWED, &granted));
  EXPECT_EQ(granted, 0x60019u);
  AccessList denied = list;
  // The denial has to come first: entries are weighed in order, and the Users entry would
  // otherwise grant 0x40000.
  denied.insert(denied.begin(), {kEveryoneSid, 0x40000, ACCESS_DENIED_ACE_TYPE, 0});
  EXPECT_FALSE(AccessAllowed(denied, 0x40000, nullptr));

  EXPECT_EQ(AccessListToText(denied), "DS-1-1-0:00040000:0;S-1-5-32-544:00020019:3;S-1-5-32-545:00040000:0;"
                                      "S-1-5-18:000F003F:0");
  EXPECT_EQ(AccessListFromText(AccessListToText(denied)).value(), denied);
  // In turn: no mask or flags, a wrong prefix, a mask that is not hexadecimal, flags too large for
  // a byte, and no flags.
  for (const char* bad : {"S-1-5", "X-1-5:1:0", "S-1-5-18:zz:0", "S-1-5-18:1:999", "S-1-5-18:1"}) {
    EXPECT_FALSE(AccessListFromText(bad).has_value()) << bad;
  }
}

}  // namespace
