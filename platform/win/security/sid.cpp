/*
 * Builds, checks and compares binary SIDs and turns them into text. The length of a SID is derived
 * from its sub-authority count, and the functions that read one go through IsValidSid first, so
 * that the count is at most 15 before it sets how far they read.
 */
#include "platform/win/errors.h"
#include "platform/win/memory.h"
#include "platform/win/security/security.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/strings.h"

#include <cstring>

namespace {

constexpr BYTE kMostSubAuthorities = 8;

// The 8 bytes are the revision, the count and the authority; two sub-authorities make 8 + 4 * 2 =
// 16.
DWORD SidLength(BYTE count) { return 8 + 4u * count; }

const SID* AsSid(PSID sid) { return static_cast<const SID*>(sid); }

}  // namespace

BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid) {
  if (authority == nullptr || sid == nullptr || count > kMostSubAuthorities) return FailWith(ERROR_INVALID_PARAMETER);
  auto* made = static_cast<SID*>(LocalAlloc(LPTR, SidLength(count)));
  if (made == nullptr) return FALSE;
  made->Revision = SID_REVISION;
  made->SubAuthorityCount = count;
  made->IdentifierAuthority = *authority;
  const DWORD subs[kMostSubAuthorities] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
  // SID declares a single sub-authority, but the block was allocated with room for count of them.
  std::memcpy(made->SubAuthority, subs, 4u * count);
  *sid = made;
  return TRUE;
}

PVOID FreeSid(PSID sid) {
  LocalFree(sid);
  return nullptr;
}

BOOL IsValidSid(PSID sid) {
  return sid != nullptr && AsSid(sid)->Revision == SID_REVISION &&
         AsSid(sid)->SubAuthorityCount <= SID_MAX_SUB_AUTHORITIES;
}

DWORD GetLengthSid(PSID sid) { return IsValidSid(sid) ? SidLength(AsSid(sid)->SubAuthorityCount) : 0; }

BOOL EqualSid(PSID a, PSID b) {
  if (!IsValidSid(a) || !IsValidSid(b)) return FailWith(ERROR_INVALID_PARAMETER);
  const DWORD length = GetLengthSid(a);
  // Comparing the lengths first keeps memcmp within the shorter SID.
  return length == GetLengthSid(b) && std::memcmp(a, b, length) == 0;
}

std::u16string SidToText(PSID sid) {
  if (!IsValidSid(sid)) return {};
  const SID* s = AsSid(sid);
  uint64_t authority = 0;
  // The authority is big-endian: the bytes 0, 0, 0, 0, 0, 5 give 5.
  for (BYTE b : s->IdentifierAuthority.Value) authority = (authority << 8) | b;
  std::string text = "S-1-" + std::to_string(authority);
  for (BYTE i = 0; i < s->SubAuthorityCount; ++i) {
    DWORD sub;
    // The copy works at any alignment, which matters for a SID that DecodeAcl points to inside a
    // list.
    std::memcpy(&sub, reinterpret_cast<const BYTE*>(s) + 8 + 4 * i, 4);
    text += "-" + std::to_string(sub);
  }
  return Utf8ToUtf16(text);
}

BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) {
  if (!IsValidSid(sid) || text == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  const std::u16string value = SidToText(sid);
  // LPTR memory starts zeroed, so the extra character is already the terminator.
  auto* out = static_cast<LPWSTR>(LocalAlloc(LPTR, (value.size() + 1) * sizeof(WCHAR)));
  if (out == nullptr) return FALSE;
  std::copy(value.begin(), value.end(), out);
  *text = out;
  return TRUE;
}
