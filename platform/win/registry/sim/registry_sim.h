// The simulation's side of the registry: the store kept as text under the
// machine root ("C:\Windows\System32\config\registry.txt"), read by the
// machine tool and set up by tests.
#pragma once

#include "platform/win/registry/registry.h"
#include "platform/win/security/sim/security_sim.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RegistryValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct RegistryKey {
  std::u16string name;
  std::vector<RegistryValue> values;
  std::optional<AccessList> dacl;  // nothing: inherited from the parent
  std::vector<RegistryKey> subkeys;  // in name order without regard to case
};

// The root's subkeys are the hives, by their full names ("HKEY_LOCAL_MACHINE").
RegistryKey LoadRegistry();
// Runs change on the registry under the machine's registry lock and writes it
// back when change answers ERROR_SUCCESS.
LONG UpdateRegistry(const std::function<LONG(RegistryKey& root)>& change);

// A key by its full path ("HKEY_LOCAL_MACHINE\SOFTWARE\X"), names matched
// without regard to case; null when missing.
RegistryKey* FindRegistryKey(RegistryKey& root, std::u16string_view path);
// The list that applies to the key at path: its own or its nearest parent's.
AccessList EffectiveDacl(const RegistryKey& root, std::u16string_view path);
// The key at path with its missing keys made (no rights checked); null when
// the path names no hive or has an empty or invalid name in it.
RegistryKey* MakeRegistryKey(RegistryKey& root, std::u16string_view path);

// The store as text, and a store read back from text (a damaged line is
// skipped); the fresh machine's hives are always there.
std::string RegistryToText(const RegistryKey& root);
RegistryKey RegistryFromText(std::string_view text);

// For tests and set-up: gives the key at path (made when missing) an
// explicit list; FALSE when the path names no hive.
BOOL SetRegistryKeyDacl(std::u16string_view path, const AccessList& dacl);
