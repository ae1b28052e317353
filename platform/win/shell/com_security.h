// COM's process-wide security and the security of a proxy.
#pragma once

#include "platform/win/com.h"
#include "platform/win/types.h"

constexpr HRESULT RPC_E_TOO_LATE = static_cast<HRESULT>(0x80010119);

constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
constexpr DWORD RPC_C_AUTHN_LEVEL_CALL = 3;
constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
constexpr DWORD RPC_C_AUTHN_WINNT = 10;
constexpr DWORD RPC_C_AUTHZ_NONE = 0;
constexpr DWORD EOAC_NONE = 0;

// Once per process: every later call answers RPC_E_TOO_LATE.
HRESULT CoInitializeSecurity(PVOID securityDescriptor, LONG authServices, PVOID authServiceList, PVOID reserved1,
                             DWORD authnLevel, DWORD impLevel, PVOID authList, DWORD capabilities, PVOID reserved3);
// E_INVALIDARG without a proxy; the simulated proxies need no blanket.
HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, WCHAR* serverPrincipalName,
                          DWORD authnLevel, DWORD impLevel, PVOID authInfo, DWORD capabilities);
