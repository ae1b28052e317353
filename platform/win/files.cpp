/*
 * Implements the handle-based file calls on host descriptors. CreateFileW offers the path to a
 * device opener first; other paths are mapped to the host, where OpenDiskFile checks disposition,
 * read-only mode and sharing before it opens. Either way a FileObject ends up behind a handle, and
 * the later calls look it up and leave the work to it. A DiskFile stays listed in OpenFiles as
 * long as it lives, which is what makes share modes work.
 */
#include "platform/win/files.h"

#include "platform/win/errors.h"
#include "platform/win/sim/file_system.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

// Owns the descriptor and the entry in OpenFiles; both end with the object. The descriptor may
// allow more than the caller asked for, so the methods test access_ themselves.
class DiskFile : public FileObject {
 public:
  DiskFile(int fd, DWORD access) : fd_(fd), access_(access) {}
  ~DiskFile() override {
    OpenFiles::Instance().Remove(this);
    close(fd_);
  }

  bool Read(void* buffer, DWORD size, DWORD* done) override {
    *done = 0;
    if (!WantsRead(access_)) return FailWith(ERROR_ACCESS_DENIED);
    auto* bytes = static_cast<char*>(buffer);
    while (*done < size) {
      const ssize_t n = read(fd_, bytes + *done, size - *done);
      // A signal interrupted the call before it read anything, so it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FailWith(ERROR_READ_FAULT);
      // The end of the file is a success with fewer bytes than asked for, possibly none.
      if (n == 0) break;
      *done += static_cast<DWORD>(n);
    }
    return true;
  }

  bool Write(const void* buffer, DWORD size, DWORD* done) override {
    *done = 0;
    if (!WantsWrite(access_)) return FailWith(ERROR_ACCESS_DENIED);
    // With append access alone, data goes to the end of the file wherever the position stood
    // before.
    if ((access_ & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) == 0) lseek(fd_, 0, SEEK_END);
    const auto* bytes = static_cast<const char*>(buffer);
    // The host may take only part of the data: if 60 of 100 bytes are written, the next round goes
    // on at byte 60.
    while (*done < size) {
      const ssize_t n = write(fd_, bytes + *done, size - *done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return FailWith(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      *done += static_cast<DWORD>(n);
    }
    return true;
  }

  bool Seek(int64_t distance, DWORD method, uint64_t* position) override {
    // FILE_END is the highest of the three methods, so one comparison refuses all other values.
    if (method > FILE_END) return FailWith(ERROR_INVALID_PARAMETER);
    uint64_t end = 0;
    if (method == FILE_END && !Size(&end)) return false;
    const int64_t base = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? lseek(fd_, 0, SEEK_CUR) : end;
    // In a file of 100 bytes, -30 from the end gives 70, while -130 is refused and the position
    // stays. A position beyond the end is allowed and does not make the file grow by itself.
    if (base + distance < 0) return FailWith(ERROR_NEGATIVE_SEEK);
    *position = static_cast<uint64_t>(lseek(fd_, base + distance, SEEK_SET));
    return true;
  }

  bool Size(uint64_t* size) override {
    struct stat st;
    if (fstat(fd_, &st) != 0) return FailWith(ERROR_INVALID_HANDLE);
    *size = static_cast<uint64_t>(st.st_size);
    return true;
  }

  bool SetEnd() override {
    if (!WantsWrite(access_)) return FailWith(ERROR_ACCESS_DENIED);
    // The current position becomes the file's length, so the file is cut or extended, depending on
    // where the caller moved it.
    const off_t here = lseek(fd_, 0, SEEK_CUR);
    return ftruncate(fd_, here) == 0 || FailWith(ERROR_ACCESS_DENIED);
  }

  bool Flush() override {
    if (!WantsWrite(access_)) return FailWith(ERROR_ACCESS_DENIED);
    return fsync(fd_) == 0 || FailWith(ERROR_WRITE_FAULT);
  }

 private:
  int fd_;
  DWORD access_;
};

bool IsDeviceNamespace(std::u16string_view path) {
  return path.size() >= 4 && (path[0] == u'\\' || path[0] == u'/') && (path[1] == u'\\' || path[1] == u'/') &&
         (path[2] == u'.' || path[2] == u'?') && (path[3] == u'\\' || path[3] == u'/') &&
         !(path.size() >= 6 && path[5] == u':');
}

// Whether the disposition lets the call go on for a file that exists (or
// not); sets the platform's error when it does not.
bool DispositionAllows(DWORD disposition, bool exists, DWORD access, const fs::path& host) {
  switch (disposition) {
    case CREATE_NEW:
      if (exists) SetLastError(ERROR_FILE_EXISTS);
      return !exists;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
      return true;
    case TRUNCATE_EXISTING:
      // Emptying a file changes it, so write access is required even before the file is looked
      // for.
      if (!WantsWrite(access)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      [[fallthrough]];
    case OPEN_EXISTING:
      if (!exists) SetLastError(MissingFileError(host));
      return exists;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
  }
}

int OpenFlags(DWORD disposition) {
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL lets the host test again, in case another process creates the file after the check
      // made here.
      return O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return O_CREAT;
    case TRUNCATE_EXISTING:
      return O_TRUNC;
    default:
      return 0;
  }
}

HANDLE OpenDiskFile(const fs::path& host, DWORD access, DWORD shareMode, DWORD disposition, DWORD attributes) {
  OpenFiles& open = OpenFiles::Instance();
  // Held until the new file is listed; otherwise two opens could both pass the sharing check
  // before either is in the table.
  std::lock_guard lock(open.Mutex());
  struct stat st;
  const bool exists = stat(host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (!DispositionAllows(disposition, exists, access, host)) return INVALID_HANDLE_VALUE;
  // These two empty an existing file whatever access was asked for, so the read-only test applies
  // to them even when the caller only wants to read.
  const bool replaces = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  if (exists && (WantsWrite(access) || replaces) && IsReadOnlyMode(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (exists && !open.Compatible(FileIdOf(st), access, shareMode)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  // Matters only when this call creates the file; the host ignores the mode for one that exists.
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  // Asks the host for reading and writing in every case; the access the caller wanted is enforced
  // by DiskFile.
  int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC | OpenFlags(disposition), mode);
  // The host refuses O_RDWR on a read-only file, so it is opened for reading instead. That is no
  // way out when the file has to be emptied.
  if (fd < 0 && errno == EACCES && !replaces) fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno, host));
    return INVALID_HANDLE_VALUE;
  }
  // A file created just now had no id when stat was called, so the facts are read again from the
  // descriptor.
  fstat(fd, &st);
  auto file = std::make_shared<DiskFile>(fd, access);
  // The object's address is the key with which its destructor takes the entry out again.
  open.Add(file.get(), FileIdOf(st), access, shareMode);
  // These two succeed whether or not the file was there, so the last error is how the caller
  // learns which it was.
  const bool reportsExisting = exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return AllocateHandle(std::move(file));
}

// The platform's split of a 64-bit file position or size into two halves;
// success clears the last error, as callers test it.
DWORD SplitHalves(uint64_t value, void* high) {
  // A value of 5 GiB, 0x140000000, gives 1 in the high half and 0x40000000 as the result. The high
  // half is lost when the caller passes no place for it.
  if (high) *static_cast<DWORD*>(high) = static_cast<DWORD>(value >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(value);
}

// A read or write on the file behind a handle; the count done is reported
// (0 on failure) wherever the caller asked for it.
template <class Operation>
BOOL Transfer(HANDLE file, LPDWORD reported, Operation operation) {
  const auto object = LookupHandleAs<FileObject>(file);
  DWORD done = 0;
  // If the handle leads to no file object, the operation is not run and the count stays 0.
  const bool ok = object && operation(*object, &done);
  if (reported) *reported = done;
  return ok;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  const std::u16string_view text = WideView(path);
  // Asked before the namespace test below, so that a registered device can have a name of that
  // form.
  if (const DeviceOpener opener = FindDeviceOpener(text)) {
    std::shared_ptr<FileObject> device = opener(text, access, shareMode, disposition, flagsAndAttributes);
    // An opener's refusal is final: the path is not tried on disk afterwards.
    return device ? AllocateHandle(std::move(device)) : INVALID_HANDLE_VALUE;
  }
  // A device name that no opener claimed is reported as not found and must not be mapped to a disk
  // path.
  if (IsDeviceNamespace(text)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const auto host = MapWindowsPath(text);
  if (!host) return INVALID_HANDLE_VALUE;
  return OpenDiskFile(*host, access, shareMode, disposition, flagsAndAttributes);
}

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
  const std::u16string wide = Utf8ToUtf16(NarrowView(path));
  return CreateFileW(wide.c_str(), access, shareMode, security, disposition, flagsAndAttributes, templateFile);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
  return Transfer(file, read, [&](FileObject& f, DWORD* done) { return f.Read(buffer, toRead, done); });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
  return Transfer(file, written, [&](FileObject& f, DWORD* done) { return f.Write(buffer, toWrite, done); });
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  const auto object = LookupHandleAs<FileObject>(file);
  // With a high half the two form one signed 64-bit distance: -1 and -10 give -10. The casts
  // through uint32_t keep the sign of the low half out of the high one. Without a high half the
  // distance is sign-extended.
  const int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                           static_cast<uint32_t>(distance))
                                    : distance;
  uint64_t position = 0;
  if (!object || !object->Seek(move, method, &position)) return INVALID_SET_FILE_POINTER;
  // The new position's high half goes back through the pointer that brought the distance's high
  // half.
  return SplitHalves(position, distanceHigh);
}

BOOL SetEndOfFile(HANDLE file) {
  const auto object = LookupHandleAs<FileObject>(file);
  return object && object->SetEnd();
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  const auto object = LookupHandleAs<FileObject>(file);
  uint64_t size = 0;
  // INVALID_FILE_SIZE can also be the low half of a real size; SplitHalves clears the last error
  // so that callers can tell the two apart.
  if (!object || !object->Size(&size)) return INVALID_FILE_SIZE;
  return SplitHalves(size, sizeHigh);
}

BOOL FlushFileBuffers(HANDLE file) {
  const auto object = LookupHandleAs<FileObject>(file);
  return object && object->Flush();
}
