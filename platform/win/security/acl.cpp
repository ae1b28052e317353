/*
 * Access lists move between three forms here: the platform's binary ACL, the decoded AccessList
 * and the text form. SetEntriesInAclW does its editing on the decoded form: DecodeAcl reads the
 * old list, Apply makes the changes in turn, and EncodeAcl writes a new block. Trustees are
 * compared as text, so the code relies on SidToText and SidBytes agreeing on that text. A
 * descriptor needs the revision that InitializeSecurityDescriptor gives it before a DACL can be
 * set in it or read from it.
 */
#include "platform/win/errors.h"
#include "platform/win/memory.h"
#include "platform/win/security/security.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr size_t kAclHeader = sizeof(ACL);
constexpr size_t kAceFixed = 8;  // header and mask, before the SID

// SIDs of the entries are kept as text: a binary SID is made again when the
// list is encoded.
std::vector<BYTE> SidBytes(std::u16string_view text) {
  // Unreadable text gives an empty vector, which AccessListFromText takes as the sign to reject an
  // entry. "S-1-5-32-544" gives the numbers 5, 32 and 544.
  const std::string narrow = Utf16ToUtf8(text);
  std::vector<uint64_t> numbers;
  if (narrow.rfind("S-1-", 0) != 0) return {};
  const char* p = narrow.data() + 4;
  const char* end = narrow.data() + narrow.size();
  while (p < end) {
    uint64_t value = 0;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc()) return {};
    numbers.push_back(value);
    p = next;
    if (p < end && *p++ != '-') return {};
  }
  // The first number is the authority, so it does not count towards the limit of 15
  // sub-authorities.
  if (numbers.empty() || numbers.size() - 1 > SID_MAX_SUB_AUTHORITIES) return {};
  // Three numbers make 8 + 4 * 2 = 16 bytes: 5 goes big-endian into the six authority bytes, while
  // 32 and 544 are copied in the machine's own byte order.
  std::vector<BYTE> bytes(8 + 4 * (numbers.size() - 1));
  bytes[0] = SID_REVISION;
  bytes[1] = static_cast<BYTE>(numbers.size() - 1);
  for (int i = 0; i < 6; ++i) bytes[2 + i] = static_cast<BYTE>(numbers[0] >> (8 * (5 - i)));
  for (size_t i = 1; i < numbers.size(); ++i) {
    const auto sub = static_cast<DWORD>(numbers[i]);
    std::memcpy(bytes.data() + 8 + 4 * (i - 1), &sub, 4);
  }
  return bytes;
}

PACL EncodeAcl(const AccessList& list) {
  size_t size = kAclHeader;
  std::vector<std::vector<BYTE>> sids;
  for (const AccessEntry& e : list) {
    sids.push_back(SidBytes(e.sid));
    size += kAceFixed + sids.back().size();
  }
  // AclSize is a WORD. The bound also keeps the entry count within a WORD, as an entry adds at
  // least 8 bytes.
  if (size > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* bytes = static_cast<BYTE*>(LocalAlloc(LPTR, size));
  if (bytes == nullptr) return nullptr;
  // One entry with a 16-byte SID takes 8 + 16 = 24 bytes, which makes AclSize 8 + 24 = 32.
  const ACL header{ACL_REVISION, 0, static_cast<WORD>(size), static_cast<WORD>(list.size()), 0};
  std::memcpy(bytes, &header, kAclHeader);
  BYTE* at = bytes + kAclHeader;
  for (size_t i = 0; i < list.size(); ++i) {
    const ACE_HEADER ace{list[i].type, list[i].flags, static_cast<WORD>(kAceFixed + sids[i].size())};
    std::memcpy(at, &ace, sizeof ace);
    std::memcpy(at + 4, &list[i].mask, 4);
    std::memcpy(at + kAceFixed, sids[i].data(), sids[i].size());
    at += ace.AceSize;
  }
  return reinterpret_cast<PACL>(bytes);
}

bool TrusteeSid(const TRUSTEE_W& trustee, std::u16string* sid) {
  if (trustee.TrusteeForm != TRUSTEE_IS_SID || !IsValidSid(trustee.ptstrName)) return false;
  *sid = SidToText(trustee.ptstrName);
  return true;
}

void Apply(AccessList& list, const EXPLICIT_ACCESS_W& entry, const std::u16string& sid) {
  // Other inheritance bits are dropped: 0x13 becomes 0x3, so an entry made here never carries
  // INHERITED_ACE.
  const BYTE flags = static_cast<BYTE>(entry.grfInheritance & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE));
  auto forTrustee = [&](BYTE type) {
    return [&, type](const AccessEntry& e) { return e.sid == sid && e.type == type; };
  };
  switch (entry.grfAccessMode) {
    case SET_ACCESS:
      // Allow and deny entries of the trustee both go, which leaves the new entry as its only one.
      std::erase_if(list, [&](const AccessEntry& e) { return e.sid == sid; });
      list.push_back({sid, entry.grfAccessPermissions, ACCESS_ALLOWED_ACE_TYPE, flags});
      break;
    case GRANT_ACCESS:
      // The trustee's earlier allow entries stay beside the new one; its deny entries go.
      std::erase_if(list, forTrustee(ACCESS_DENIED_ACE_TYPE));
      list.push_back({sid, entry.grfAccessPermissions, ACCESS_ALLOWED_ACE_TYPE, flags});
      break;
    case DENY_ACCESS:
      // When one call brings several deny changes, the last of them ends up first in the list.
      list.insert(list.begin(), {sid, entry.grfAccessPermissions, ACCESS_DENIED_ACE_TYPE, flags});
      break;
    case REVOKE_ACCESS:
      // Deny entries of the trustee stay in force.
      std::erase_if(list, forTrustee(ACCESS_ALLOWED_ACE_TYPE));
      break;
    case NOT_USED_ACCESS:
      break;
  }
}

}  // namespace

std::optional<AccessList> DecodeAcl(const ACL* acl) {
  if (acl == nullptr) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(acl);
  if (acl->AclRevision != ACL_REVISION || acl->AclSize < kAclHeader) return std::nullopt;
  AccessList list;
  size_t at = kAclHeader;
  for (WORD i = 0; i < acl->AceCount; ++i) {
    ACE_HEADER ace;
    if (at + kAceFixed > acl->AclSize) return std::nullopt;
    std::memcpy(&ace, bytes + at, sizeof ace);
    // A SID has 8 bytes before its sub-authorities. They must lie within the entry before
    // GetLengthSid reads the count stored among them.
    if (ace.AceSize < kAceFixed + 8 || at + ace.AceSize > acl->AclSize) return std::nullopt;
    AccessEntry entry;
    entry.type = ace.AceType;
    entry.flags = ace.AceFlags;
    std::memcpy(&entry.mask, bytes + at + 4, 4);
    PSID sid = const_cast<BYTE*>(bytes + at + kAceFixed);
    // A length of 0 marks an invalid SID. An entry may be longer than its SID needs; the step by
    // AceSize then passes over the rest.
    if (GetLengthSid(sid) == 0 || kAceFixed + GetLengthSid(sid) > ace.AceSize) return std::nullopt;
    entry.sid = SidToText(sid);
    list.push_back(entry);
    at += ace.AceSize;
  }
  return list;
}

DWORD SetEntriesInAclW(ULONG count, PEXPLICIT_ACCESS_W entries, PACL oldAcl, PACL* newAcl) {
  if (newAcl == nullptr || (count > 0 && entries == nullptr)) return ERROR_INVALID_PARAMETER;
  AccessList list;
  // Without an old list the changes apply to an empty one. A bad list or trustee returns before
  // newAcl is written.
  if (oldAcl != nullptr) {
    auto old = DecodeAcl(oldAcl);
    if (!old) return ERROR_INVALID_PARAMETER;
    list = *old;
  }
  for (ULONG i = 0; i < count; ++i) {
    std::u16string sid;
    if (!TrusteeSid(entries[i].Trustee, &sid)) return ERROR_INVALID_PARAMETER;
    Apply(list, entries[i], sid);
  }
  *newAcl = EncodeAcl(list);
  return *newAcl ? ERROR_SUCCESS : GetLastError();
}

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) {
  if (descriptor == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  if (revision != SECURITY_DESCRIPTOR_REVISION) return FailWith(1305);  // ERROR_UNKNOWN_REVISION
  *static_cast<SECURITY_DESCRIPTOR*>(descriptor) = SECURITY_DESCRIPTOR{SECURITY_DESCRIPTOR_REVISION, 0, 0, nullptr, nullptr, nullptr, nullptr};
  return TRUE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL dacl, BOOL defaulted) {
  if (!IsValidSecurityDescriptor(descriptor)) return FailWith(ERROR_INVALID_PARAMETER);
  auto* sd = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
  // Both flags are cleared first, so that a second call keeps nothing of the one before.
  sd->Control = static_cast<WORD>(sd->Control & ~(SE_DACL_PRESENT | SE_DACL_DEFAULTED));
  // Only the pointer is stored, so the list must stay allocated for as long as the descriptor is
  // used.
  sd->Dacl = present ? dacl : nullptr;
  if (present) sd->Control |= SE_DACL_PRESENT;
  if (present && defaulted) sd->Control |= SE_DACL_DEFAULTED;
  return TRUE;
}

BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) {
  // Only the revision is tested; the pointers inside the descriptor are not looked at.
  return descriptor != nullptr &&
         static_cast<const SECURITY_DESCRIPTOR*>(descriptor)->Revision == SECURITY_DESCRIPTOR_REVISION;
}

std::optional<AccessList> DescriptorDacl(PSECURITY_DESCRIPTOR descriptor) {
  if (!IsValidSecurityDescriptor(descriptor)) return std::nullopt;
  const auto* sd = static_cast<const SECURITY_DESCRIPTOR*>(descriptor);
  if ((sd->Control & SE_DACL_PRESENT) == 0) return std::nullopt;
  if (sd->Dacl == nullptr) return AccessList{{kEveryoneSid, GENERIC_ALL | 0xFFFF | STANDARD_RIGHTS_ALL}};
  return DecodeAcl(sd->Dacl);
}

std::string AccessListToText(const AccessList& list) {
  std::string text;
  for (const AccessEntry& e : list) {
    char mask[9];
    std::snprintf(mask, sizeof mask, "%08X", e.mask);
    if (!text.empty()) text += ';';
    // A deny entry for S-1-5-32-545 with mask 0x10000 and flags 3 becomes
    // "DS-1-5-32-545:00010000:3". The flags are in decimal.
    text += (e.type == ACCESS_DENIED_ACE_TYPE ? "D" : "") + Utf16ToUtf8(e.sid) + ":" + mask + ":" +
            std::to_string(e.flags);
  }
  return text;
}

std::optional<AccessList> AccessListFromText(std::string_view text) {
  AccessList list;
  while (!text.empty()) {
    // For the last item find gives npos, which min turns into the length of the text. The clamp
    // below then empties the text and ends the loop.
    const size_t end = std::min(text.find(';'), text.size());
    std::string_view item = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    AccessEntry e;
    if (!item.empty() && item.front() == 'D') {
      e.type = ACCESS_DENIED_ACE_TYPE;
      item.remove_prefix(1);
    }
    const size_t first = item.find(':');
    // Without a first colon the search starts at npos and finds nothing, so one test covers either
    // colon missing.
    const size_t second = item.find(':', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    e.sid = Utf8ToUtf16(item.substr(0, first));
    unsigned flags = 0;
    const char* maskEnd = item.data() + second;
    // Parsing must stop exactly where the field ends, so a stray character, as in the mask "1G",
    // rejects the whole list.
    if (std::from_chars(item.data() + first + 1, maskEnd, e.mask, 16).ptr != maskEnd ||
        std::from_chars(maskEnd + 1, item.data() + item.size(), flags).ptr != item.data() + item.size() ||
        flags > 0xFF || SidBytes(e.sid).empty()) {
      return std::nullopt;
    }
    e.flags = static_cast<BYTE>(flags);
    list.push_back(e);
  }
  return list;
}
