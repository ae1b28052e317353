// The simulation's side of security: access lists in decoded form, the
// groups of the process's token and its switches.
#pragma once

#include "platform/win/security/security.h"

#include <optional>
#include <string>
#include <vector>

// One entry of an access list, its trustee as "S-1-5-32-544".
struct AccessEntry {
  std::u16string sid;
  ACCESS_MASK mask = 0;
  BYTE type = ACCESS_ALLOWED_ACE_TYPE;
  BYTE flags = 0;
  bool operator==(const AccessEntry&) const = default;
};
using AccessList = std::vector<AccessEntry>;

inline constexpr char16_t kAdministratorsSid[] = u"S-1-5-32-544";
inline constexpr char16_t kUsersSid[] = u"S-1-5-32-545";
inline constexpr char16_t kLocalSystemSid[] = u"S-1-5-18";
inline constexpr char16_t kEveryoneSid[] = u"S-1-1-0";

std::u16string SidToText(PSID sid);
// The entries of a binary list; nothing when it is damaged.
std::optional<AccessList> DecodeAcl(const ACL* acl);
// A descriptor's DACL: nothing when none is present; a present null DACL
// reads as full access for everyone, as the platform treats it.
std::optional<AccessList> DescriptorDacl(PSECURITY_DESCRIPTOR descriptor);

// What the running process's token may do under list: deny entries for its
// groups come first, then the allowed rights are summed. MAXIMUM_ALLOWED in
// wanted asks for everything granted.
bool AccessAllowed(const AccessList& list, ACCESS_MASK wanted, ACCESS_MASK* granted);

// Text form kept in the state files: "SID:MASK:FLAGS" with the mask in hex,
// "D" before the SID for a deny entry, entries joined by ';'.
std::string AccessListToText(const AccessList& list);
std::optional<AccessList> AccessListFromText(std::string_view text);

// Test switches of the process's token: a privilege the token does not hold
// (AdjustTokenPrivileges cannot enable it), and the reset of every switch
// and every enabled privilege.
void WithholdPrivilege(const std::u16string& name, bool withheld);
bool PrivilegeEnabled(const std::u16string& name);
void ResetTokenForTesting();

// The lines of the machine's restart log ("C:\Windows\Logs\restart.log").
std::vector<std::string> RestartLog();
