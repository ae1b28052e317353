/*
 * Models the one token of the running process: its groups, its privileges and which of them are
 * enabled. Handles from OpenProcessToken carry only the access asked for, while the privilege
 * state is shared by them all. A program looks up a privilege's value, enables it through
 * AdjustTokenPrivileges, and PrivilegeEnabled then reports it to code such as ExitWindowsEx.
 * AccessAllowed uses the fixed groups alone and does not consult the privileges.
 */
#include "platform/win/security/token.h"

#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

struct Privilege {
  const char16_t* name;
  DWORD luid;
};

// The privileges an elevated administrator's token holds, with the values
// the platform gives them.
constexpr Privilege kPrivileges[] = {
    {u"SeSecurityPrivilege", 8}, {u"SeTakeOwnershipPrivilege", 9}, {u"SeBackupPrivilege", 17},
    {u"SeRestorePrivilege", 18}, {u"SeShutdownPrivilege", 19},     {u"SeDebugPrivilege", 20},
    {u"SeChangeNotifyPrivilege", 23},
};

// The groups of that token; deny and allow entries for them apply.
constexpr const char16_t* kTokenGroups[] = {kEveryoneSid, kAdministratorsSid, kUsersSid, u"S-1-5-11",
                                            u"S-1-5-21-1000-1000-1000-1001"};

// The mutex guards both sets. A privilege is never in both at once: withholding it also disables
// it, and AdjustTokenPrivileges does not enable a withheld one.
struct TokenState {
  std::mutex mutex;
  std::set<DWORD> enabled;
  std::set<DWORD> withheld;
};

TokenState& Token() {
  static TokenState state;
  return state;
}

class TokenObject : public KernelObject {
 public:
  explicit TokenObject(DWORD access) : access(access) {}
  DWORD access;
};

const Privilege* FindPrivilege(std::u16string_view name) {
  // Case is ignored, so "seshutdownprivilege" finds the entry with value 19.
  const auto it = std::find_if(std::begin(kPrivileges), std::end(kPrivileges),
                               [&](const Privilege& p) { return EqualsNoCase(p.name, name); });
  return it == std::end(kPrivileges) ? nullptr : it;
}

bool InToken(const std::u16string& sid) {
  return std::any_of(std::begin(kTokenGroups), std::end(kTokenGroups), [&](const char16_t* g) { return sid == g; });
}

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
  if (token == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // Only the handle value that GetCurrentProcess returns is accepted.
  if (process != GetCurrentProcess()) return FailWith(ERROR_INVALID_HANDLE);
  *token = AllocateHandle(std::make_shared<TokenObject>(access));
  return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR systemName, LPCWSTR name, PLUID luid) {
  if (luid == nullptr || name == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // A null or empty system name means the local machine; there is no lookup on another one.
  if (systemName != nullptr && *systemName != 0) return FailWith(ERROR_BAD_NETPATH);
  const Privilege* privilege = FindPrivilege(WideView(name));
  if (privilege == nullptr) return FailWith(ERROR_NO_SUCH_PRIVILEGE);
  *luid = LUID{privilege->luid, 0};
  return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD, PTOKEN_PRIVILEGES,
                           PDWORD returnLength) {
  const auto object = LookupHandleAs<TokenObject>(token);
  if (!object) return FALSE;
  // The access given to OpenProcessToken takes effect here: a handle opened without
  // TOKEN_ADJUST_PRIVILEGES cannot change the state.
  if ((object->access & TOKEN_ADJUST_PRIVILEGES) == 0) return FailWith(ERROR_ACCESS_DENIED);
  if (returnLength) *returnLength = 0;
  TokenState& state = Token();
  std::lock_guard lock(state.mutex);
  if (disableAll) {
    state.enabled.clear();
    // Success sets the last error too, because callers read it after a TRUE result to learn
    // whether everything was assigned.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  if (newState == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  bool allAssigned = true;
  for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& entry = newState->Privileges[i];
    // The privileges in the table have a HighPart of 0, so another value cannot name one of them.
    const bool held = entry.Luid.HighPart == 0 && !state.withheld.contains(entry.Luid.LowPart) &&
                      std::any_of(std::begin(kPrivileges), std::end(kPrivileges),
                                  [&](const Privilege& p) { return p.luid == entry.Luid.LowPart; });
    if (!held) {
      // An entry that is not held does not stop the loop; the others are still applied.
      allAssigned = false;
    } else if ((entry.Attributes & SE_PRIVILEGE_ENABLED) != 0) {
      state.enabled.insert(entry.Luid.LowPart);
    } else {
      state.enabled.erase(entry.Luid.LowPart);
    }
  }
  // The call returns TRUE even when some privileges were not held. Only ERROR_NOT_ALL_ASSIGNED
  // tells the caller.
  SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}

bool AccessAllowed(const AccessList& list, ACCESS_MASK wanted, ACCESS_MASK* granted) {
  ACCESS_MASK allowed = 0;
  ACCESS_MASK denied = 0;
  for (const AccessEntry& e : list) {
    if (!InToken(e.sid)) continue;
    ACCESS_MASK& into = e.type == ACCESS_DENIED_ACE_TYPE ? denied : allowed;
    into |= e.mask;
  }
  // Both masks are complete by now, so the order of the entries does not matter here: allow 0x3
  // with deny 0x2 leaves 0x1.
  allowed &= ~denied;
  if ((allowed & GENERIC_ALL) != 0) allowed |= STANDARD_RIGHTS_ALL | 0xFFFF;
  // MAXIMUM_ALLOWED is a request and not a right, so it must not count as missing in the test
  // below.
  const ACCESS_MASK asked = wanted & ~MAXIMUM_ALLOWED;
  if ((asked & ~allowed) != 0) return false;
  // On refusal granted is left unwritten. With 0x1 allowed, asking for 0x1 or for MAXIMUM_ALLOWED
  // both give 0x1.
  if (granted) *granted = (wanted & MAXIMUM_ALLOWED) != 0 ? allowed : asked;
  return true;
}

void WithholdPrivilege(const std::u16string& name, bool withheld) {
  const Privilege* privilege = FindPrivilege(name);
  if (privilege == nullptr) return;
  std::lock_guard lock(Token().mutex);
  if (withheld) {
    Token().withheld.insert(privilege->luid);
    Token().enabled.erase(privilege->luid);
  } else {
    // Lifting the switch does not enable the privilege again; that takes a new
    // AdjustTokenPrivileges call.
    Token().withheld.erase(privilege->luid);
  }
}

bool PrivilegeEnabled(const std::u16string& name) {
  const Privilege* privilege = FindPrivilege(name);
  std::lock_guard lock(Token().mutex);
  return privilege != nullptr && Token().enabled.contains(privilege->luid);
}

void ResetTokenForTesting() {
  std::lock_guard lock(Token().mutex);
  Token().enabled.clear();
  Token().withheld.clear();
}
