// The simulation's side of the registry: the store kept as text under the
// machine root ("C:\Windows\System32\config\registry.txt"), read by the
// machine tool and set up by tests.
#pragma once

#include "platform/win/registry/registry.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/sim/store_refusal.h"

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
// A store with a line that does not read is refused: the program ends,
// naming the line.
RegistryKey LoadRegistry();
// Runs change on the registry under the machine's registry lock and writes it
// back when change answers ERROR_SUCCESS, changing in the file only the lines
// of what changed (RegistryTextAfter).
LONG UpdateRegistry(const std::function<LONG(RegistryKey& root)>& change);

// The fresh machine's registry: its hives, each with its access list.
RegistryKey FreshRegistry();
// A path that begins with a hive's short name ("HKLM\SOFTWARE") with the
// hive's full name instead; any other path as it is.
std::u16string FullRegistryPath(std::u16string_view path);

// A key by its full path ("HKEY_LOCAL_MACHINE\SOFTWARE\X"), names matched
// without regard to case; null when missing.
RegistryKey* FindRegistryKey(RegistryKey& root, std::u16string_view path);
// The list that applies to the key at path: its own or its nearest parent's.
AccessList EffectiveDacl(const RegistryKey& root, std::u16string_view path);
// The key at path with its missing keys made (no rights checked); null when
// the path names no hive or has an empty or invalid name in it.
RegistryKey* MakeRegistryKey(RegistryKey& root, std::u16string_view path);

// A value of key by its name without regard to case; null when missing.
RegistryValue* FindRegistryValue(RegistryKey& key, std::u16string_view name);

// The registry as text in the store's own form: each key a section in name
// order, its access list and values below it.
std::string RegistryToText(const RegistryKey& root);

// The store's file as a person may have edited it. Sections name keys by the
// full or short hive name in any case, with blanks allowed after the "]";
// value types are read in any case. Sections of other hives and lines that
// are neither values nor access lists (notes, blank lines) are kept as they
// are; a value or access list that does not read, or a section of one of our
// hives with an empty name in its path, is the line the store refuses.
struct RegistryRead {
  RegistryKey root;  // the fresh machine's hives are always there
  std::optional<UnreadableLine> unreadable;
};
RegistryRead ReadRegistryText(std::string_view text);
// The lines of the file that no key reads, in order: notes and the sections
// of other hives (blank lines left out).
std::vector<std::string> RegistryUnreadLines(std::string_view text);
// The file after a change of its keys from read (as ReadRegistryText gave
// them) to now: sections of removed keys go; in the others only the lines of
// changed values and access lists are rewritten and new ones added; new keys
// get sections of their own where the store's own order puts them. Every
// other line stays as it was.
std::string RegistryTextAfter(std::string_view text, const RegistryKey& read, const RegistryKey& now);

// For tests and set-up: gives the key at path (made when missing) an
// explicit list; FALSE when the path names no hive.
BOOL SetRegistryKeyDacl(std::u16string_view path, const AccessList& dacl);
