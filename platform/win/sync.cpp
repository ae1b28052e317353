/*
 * Implements mutexes and events behind handles, with waits that go through the current clock. A
 * named mutex is shared between processes through flock on files under the machine root, while a
 * named event is shared only inside this process. Creating or opening looks in a per-type name
 * table first, and for a mutex then joins the machine-wide name. Inside the process, each object
 * guards its own state with a std::mutex and wakes waiters through a condition variable.
 */
#include "platform/win/sync.h"

#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A file of the machine's lock folder, opened for flock.
class LockFile {
 public:
  // flock belongs to the open file description, so each LockFile is a separate holder, even for
  // the same path in one process. Closing the descriptor drops its lock, also when the process
  // dies.
  explicit LockFile(const fs::path& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {}
  ~LockFile() {
    if (fd_ >= 0) close(fd_);
  }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  bool Valid() const { return fd_ >= 0; }
  bool TryExclusive() { return flock(fd_, LOCK_EX | LOCK_NB) == 0; }
  void Exclusive() { flock(fd_, LOCK_EX); }
  void Shared() { flock(fd_, LOCK_SH); }
  void Unlock() { flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

// Names become file names: letters, digits, '-', '_' and '.' as they are,
// every other byte of the UTF-8 name as %XX. Names keep their case, as
// kernel object names do.
std::string FileNameOf(std::u16string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "mutex-";
  // Escaping '/' keeps the whole name a single entry of the lock folder. "Global\App" becomes
  // "mutex-Global%5CApp".
  for (const unsigned char c : Utf16ToUtf8(name)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

fs::path LockFolder() {
  const fs::path folder = MachineRoot() / "locks";
  std::error_code ec;
  // An error is not reported here; if the folder is unusable, the lock files fail to open and
  // JoinMachineMutex reports that.
  fs::create_directories(folder, ec);
  return folder;
}

class Mutex : public WaitableObject {
 public:
  // presence is held shared while the mutex exists in this process; owner is
  // held exclusively while a thread of this process owns it.
  Mutex(std::unique_ptr<LockFile> presence, std::unique_ptr<LockFile> owner)
      : presence_(std::move(presence)), ownerLock_(std::move(owner)) {}

  DWORD Wait(DWORD timeout) override {
    std::unique_lock lock(mutex_);
    // The owner may wait again without blocking, and each such wait needs its own Release.
    if (count_ > 0 && owner_ == std::this_thread::get_id()) {
      ++count_;
      return WAIT_OBJECT_0;
    }
    // This test also acquires: when it returns true, the owner file is already locked for this
    // process. count_ is checked first, because the file lock cannot tell threads apart: they
    // share one descriptor, and flock would succeed again for a second thread.
    const auto free = [&] { return count_ == 0 && (!ownerLock_ || ownerLock_->TryExclusive()); };
    if (!CurrentClock().WaitUntil(condition_, lock, timeout, free)) return WAIT_TIMEOUT;
    owner_ = std::this_thread::get_id();
    count_ = 1;
    return WAIT_OBJECT_0;
  }

  bool Release() {
    std::lock_guard lock(mutex_);
    if (count_ == 0 || owner_ != std::this_thread::get_id()) {
      SetLastError(ERROR_NOT_OWNER);
      return false;
    }
    // Only the last of the nested releases frees the mutex: after two waits count_ goes 2, 1, 0.
    // The file lock is dropped before mutex_ is, so a woken thread can take it.
    if (--count_ == 0) {
      if (ownerLock_) ownerLock_->Unlock();
      condition_.notify_all();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  std::thread::id owner_;
  int count_ = 0;
  // Both pointers are null for an unnamed mutex, which then relies on count_ and owner_ alone.
  std::unique_ptr<LockFile> presence_;
  std::unique_ptr<LockFile> ownerLock_;
};

class Event : public WaitableObject {
 public:
  Event(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

  DWORD Wait(DWORD timeout) override {
    std::unique_lock lock(mutex_);
    if (!CurrentClock().WaitUntil(condition_, lock, timeout, [&] { return signaled_; })) return WAIT_TIMEOUT;
    // An auto-reset event takes its signal back under the same lock that saw it, so one Set lets a
    // single waiter through.
    if (!manualReset_) signaled_ = false;
    return WAIT_OBJECT_0;
  }

  void Set(bool signaled) {
    std::lock_guard lock(mutex_);
    signaled_ = signaled;
    // Wakes all waiters, as a manual-reset event must; with auto-reset, the later ones find
    // signaled_ false again and go on waiting.
    if (signaled) condition_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  bool manualReset_;
  bool signaled_;
};

// Named objects of this process; they live while a handle holds them.
template <class T>
struct NameTable {
  std::mutex mutex;
  // Weak pointers, so the table does not keep an object alive. An expired entry stays until the
  // name is created anew and overwrites it.
  std::map<std::u16string, std::weak_ptr<T>> objects;
};

template <class T>
NameTable<T>& Names() {
  static NameTable<T> table;
  return table;
}

// Missing arises only when opening: no process holds the name and it may not be created.
enum class Presence { Created, Existing, Missing };

// Joins the machine-wide mutex name: the first process to hold its presence
// file created it. The check and the switch to a shared hold happen under
// one machine-wide gate, so two processes never both see themselves first.
std::shared_ptr<Mutex> JoinMachineMutex(std::u16string_view name, bool createIfMissing, Presence& presence) {
  const fs::path folder = LockFolder();
  LockFile gate(folder / ".gate");
  auto present = std::make_unique<LockFile>(folder / (FileNameOf(name) + ".present"));
  auto owner = std::make_unique<LockFile>(folder / (FileNameOf(name) + ".owner"));
  if (!gate.Valid() || !present->Valid() || !owner->Valid()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Taken before the presence test and held until gate is destroyed on return, which covers the
  // switch to a shared hold as well.
  gate.Exclusive();
  // Every process that has the mutex holds this file shared, so an exclusive lock succeeds only if
  // there is none.
  presence = present->TryExclusive() ? Presence::Created : Presence::Existing;
  if (presence == Presence::Created && !createIfMissing) {
    presence = Presence::Missing;
    return nullptr;  // closing the files drops the test lock
  }
  // flock may drop the old lock before granting the new one; the gate keeps another process from
  // testing presence in between.
  present->Shared();
  return std::make_shared<Mutex>(std::move(present), std::move(owner));
}

template <class T>
std::shared_ptr<T> FindNamed(NameTable<T>& table, const std::u16string& name) {
  const auto it = table.objects.find(name);
  // Null for an unknown name and also for one whose last owner is gone.
  return it == table.objects.end() ? nullptr : it->second.lock();
}

HANDLE OpenOrCreateMutex(BOOL initialOwner, LPCWSTR name, bool create) {
  if (name == nullptr) {
    auto mutex = std::make_shared<Mutex>(nullptr, nullptr);
    if (initialOwner) mutex->Wait(INFINITE);
    SetLastError(ERROR_SUCCESS);
    return AllocateHandle(std::move(mutex));
  }
  NameTable<Mutex>& table = Names<Mutex>();
  // Held to the end, so two threads asking for the same name cannot both join it and end up with
  // separate objects.
  std::lock_guard lock(table.mutex);
  const std::u16string key(name);
  // Stays Existing when the name is found in this process, so a create then reports
  // ERROR_ALREADY_EXISTS.
  Presence presence = Presence::Existing;
  std::shared_ptr<Mutex> mutex = FindNamed(table, key);
  if (!mutex) mutex = JoinMachineMutex(key, create, presence);
  if (!mutex) {
    // After a failure to open the lock files, presence is still Existing and the
    // ERROR_ACCESS_DENIED already set is left alone.
    if (presence == Presence::Missing) SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  table.objects[key] = mutex;
  // Initial ownership is granted only to the creator; a caller that gets an existing mutex has to
  // wait for it.
  if (presence == Presence::Created && initialOwner) mutex->Wait(INFINITE);
  SetLastError(presence == Presence::Created || !create ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return AllocateHandle(std::move(mutex));
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  return OpenOrCreateMutex(initialOwner, name, true);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenOrCreateMutex(FALSE, name, false);
}

BOOL ReleaseMutex(HANDLE mutex) {
  const auto object = LookupHandleAs<Mutex>(mutex);
  return object && object->Release();
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_SUCCESS);
    return AllocateHandle(std::make_shared<Event>(manualReset, initialState));
  }
  NameTable<Event>& table = Names<Event>();
  std::lock_guard lock(table.mutex);
  std::shared_ptr<Event> event = FindNamed(table, name);
  // Set on success as well, since this code is how a caller tells a new event from one that
  // existed. For an existing event, manualReset and initialState are ignored.
  SetLastError(event ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  if (!event) {
    event = std::make_shared<Event>(manualReset, initialState);
    table.objects[name] = event;
  }
  return AllocateHandle(std::move(event));
}

BOOL SetEvent(HANDLE event) {
  const auto object = LookupHandleAs<Event>(event);
  if (object) object->Set(true);
  return object != nullptr;
}

BOOL ResetEvent(HANDLE event) {
  const auto object = LookupHandleAs<Event>(event);
  if (object) object->Set(false);
  return object != nullptr;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // Looks the handle up by the base type, so mutexes and events both work, each through its own
  // Wait.
  const auto object = LookupHandleAs<WaitableObject>(handle);
  return object ? object->Wait(milliseconds) : WAIT_FAILED;
}
