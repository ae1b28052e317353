/*
 * Keeps two process-wide registries: open handles with the kernel objects they stand for, and path
 * prefixes with the openers of devices. AllocateHandle enters an object, LookupHandle shares it
 * out and CloseHandle drops the table's reference. Both registries are function-local statics
 * built on first use, with a mutex of their own, and no function here takes both locks.
 */
#include "platform/win/handles.h"

#include "platform/win/errors.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/strings.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // The first handle is 0x100, the next 0x104. The counter only grows, so a stale handle does not
  // come to name a newer object.
  uintptr_t next = 0x100;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// The table's entry for handle (the caller holds the table's lock); the
// end, with ERROR_INVALID_HANDLE, when the handle is not open.
auto FindOpen(HandleTable& t, HANDLE handle) {
  const auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) SetLastError(ERROR_INVALID_HANDLE);
  return it;
}

struct DeviceNamespaces {
  std::mutex mutex;
  std::map<std::u16string, DeviceOpener> openers;  // keyed by the upper-cased prefix
};

DeviceNamespaces& Namespaces() {
  static DeviceNamespaces namespaces;
  return namespaces;
}

}  // namespace

HANDLE AllocateHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  // Handle values are multiples of four, as the platform's are, and never
  // null or INVALID_HANDLE_VALUE.
  const uintptr_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

// The returned reference keeps the object alive even if another thread closes the handle
// meanwhile.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  const auto it = FindOpen(t, handle);
  return it == t.objects.end() ? nullptr : it->second;
}

size_t OpenHandleCount() {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.objects.size();
}

BOOL CloseHandle(HANDLE handle) {
  // Locals are destroyed in reverse order, so the mutex is free again before the object's
  // destructor runs; a destructor that used the table would otherwise block on it.
  std::shared_ptr<KernelObject> object;  // released outside the lock
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  const auto it = FindOpen(t, handle);
  if (it == t.objects.end()) return FALSE;
  object = std::move(it->second);
  t.objects.erase(it);
  return TRUE;
}

void RegisterDeviceOpener(std::u16string prefix, DeviceOpener opener) {
  DeviceNamespaces& n = Namespaces();
  std::lock_guard lock(n.mutex);
  // Registering a prefix again, in whatever case, replaces its opener.
  n.openers[ToUpperCase(prefix)] = std::move(opener);
}

void UnregisterDeviceOpener(std::u16string_view prefix) {
  DeviceNamespaces& n = Namespaces();
  std::lock_guard lock(n.mutex);
  n.openers.erase(ToUpperCase(prefix));
}

DeviceOpener FindDeviceOpener(std::u16string_view path) {
  const std::u16string upper = ToUpperCase(path);
  DeviceNamespaces& n = Namespaces();
  std::lock_guard lock(n.mutex);
  // The longest matching prefix wins: with AB and ABC registered, ABCD gets the opener of ABC. The
  // result is a copy, so it outlives a later unregistering.
  const DeviceOpener* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [prefix, opener] : n.openers) {
    if (upper.starts_with(prefix) && prefix.size() >= bestLength) {
      best = &opener;
      bestLength = prefix.size();
    }
  }
  return best ? *best : DeviceOpener();
}
