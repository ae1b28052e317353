/*
 * Finds a printer by its hardware ids and carries bytes over two pipes, whose names are the device
 * path with a suffix for each direction. FindUsbPrinter has to succeed first, because it fills in
 * the paths that opening a pipe depends on. A command is written through a pipe opened with
 * OpenUsbPipes and closed by the caller, whereas ReadUsbReply opens and closes the read pipe
 * itself. The channel struct holds the paths and handles between these steps. Writing is
 * synchronous; reading is overlapped so that waiting for a silent printer can end.
 */
#include "wlan/usb_pipe_channel.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/devices/overlapped_io.h"
#include "platform/devices/setupapi.h"
#include "platform/holders/device_info_holder.h"
#include "platform/holders/holder.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"

namespace {

constexpr DWORD kDeviceBufferSize = 8192;
constexpr char16_t kWritePipeSuffix[] = u"\\PIPE00";
constexpr char16_t kReadPipeSuffix[] = u"\\PIPE01";
// Both pipe names are as long.
constexpr size_t kPipeSuffixLength = std::size(kWritePipeSuffix) - 1;
// DevicePathOf checks the room for one suffix length only, so the two must stay equal.
static_assert(std::size(kReadPipeSuffix) - 1 == kPipeSuffixLength);
constexpr int kWriteCalls = 3;

// The first string of a multi-string, never read past the bytes given.
std::u16string FirstString(const std::vector<BYTE>& bytes) {
  std::u16string text;
  // Each unit is put together from two bytes, low byte first. The loop needs a full pair, so an
  // odd last byte is ignored and a missing terminator ends the text at the end of the buffer.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

bool MatchesModel(const std::u16string& hardwareId, const std::u16string& vendorToken,
                  const std::u16string& productToken) {
  // Only the id is upper-cased here; the tokens must arrive in upper case.
  // "USB\VID_1234&PID_5678&REV_0100" matches the tokens "VID_1234" and "PID_5678", in whatever
  // order they stand.
  std::u16string id = ToUpperCase(hardwareId);
  return id.find(vendorToken) != std::u16string::npos && id.find(productToken) != std::u16string::npos;
}

// The device path of the device's first USB printer interface; empty when it
// has none or when the path leaves no room for a pipe name in MAX_PATH units.
std::u16string DevicePathOf(HDEVINFO set, SP_DEVINFO_DATA& info) {
  SP_DEVICE_INTERFACE_DATA iface{};
  iface.cbSize = sizeof iface;
  if (!SetupDiEnumDeviceInterfaces(set, &info, &GUID_DEVINTERFACE_USBPRINT, 0, &iface)) return {};
  std::vector<BYTE> buffer(kDeviceBufferSize);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
  // The API expects the size of the fixed structure here, not that of the buffer, and rejects
  // other values. The buffer size is passed separately in the call.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  if (!SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, kDeviceBufferSize, nullptr, nullptr)) return {};
  std::vector<BYTE> pathBytes(buffer.begin() + offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath), buffer.end());
  std::u16string path = FirstString(pathBytes);
  // The suffix has 7 units, so a path of 252 is the longest accepted: 252 + 7 + 1 for the
  // terminator fills the 260 units of MAX_PATH exactly. SetPipePath copies without a check of its
  // own and relies on this limit.
  if (path.size() + kPipeSuffixLength >= MAX_PATH) return {};
  return path;
}

bool DeviceOpens(const std::u16string& path) {
  // This open is only a test of the device itself; the pipes are opened later under their own
  // names.
  HandleHolder probe(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
  return probe.Valid();
}

void SetPipePath(WCHAR (&target)[MAX_PATH], const std::u16string& devicePath, const char16_t* suffix) {
  std::u16string path = devicePath + suffix;
  std::memcpy(target, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
}

HANDLE OpenPipe(const WCHAR* path, DWORD access, DWORD share, DWORD flags) {
  if (!path[0]) return nullptr;
  HANDLE handle = CreateFileW(path, access, share, nullptr, OPEN_EXISTING, flags, nullptr);
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, but the channel marks a closed pipe with
  // null, and the checks before reading, writing and closing test for null alone.
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

bool FindUsbPrinter(UsbPipeChannel& channel, const WCHAR* vid, const WCHAR* pid) {
  // A model without ids matches nothing: a bare "VID_" would match every printer.
  if (WideView(vid).empty() || WideView(pid).empty()) return false;
  DeviceInfoHolder set(
      SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
  if (!set.Valid()) return false;
  const std::u16string vendorToken = u"VID_" + ToUpperCase(WideView(vid));
  const std::u16string productToken = u"PID_" + ToUpperCase(WideView(pid));
  bool found = false;
  SP_DEVINFO_DATA info{};
  info.cbSize = sizeof info;
  std::vector<BYTE> ids(kDeviceBufferSize);
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set.get(), index, &info); ++index) {
    // Cleared for each device, so that nothing of an earlier device's id list remains behind a
    // shorter one.
    std::fill(ids.begin(), ids.end(), BYTE{0});
    if (!SetupDiGetDeviceRegistryPropertyW(set.get(), &info, SPDRP_HARDWAREID, nullptr, ids.data(), kDeviceBufferSize,
                                           nullptr)) {
      continue;
    }
    if (!MatchesModel(FirstString(ids), vendorToken, productToken)) continue;
    // The first matching device decides, even when it cannot be used.
    std::u16string devicePath = DevicePathOf(set.get(), info);
    // On failure both paths in the channel stay as they were, which is empty for a fresh channel,
    // and OpenPipe then refuses them.
    found = !devicePath.empty() && DeviceOpens(devicePath);
    if (found) {
      SetPipePath(channel.writePipePath, devicePath, kWritePipeSuffix);
      SetPipePath(channel.readPipePath, devicePath, kReadPipeSuffix);
    }
    break;
  }
  return found;
}

bool OpenUsbPipes(UsbPipeChannel& channel, int which) {
  if (which == kPipeWrite) {
    // Closing first keeps a second open from losing the earlier handle. If the new open fails, the
    // pipe is left closed.
    CloseUsbPipe(channel.writeHandle);
    channel.writeHandle = OpenPipe(channel.writePipePath, GENERIC_WRITE, FILE_SHARE_WRITE, 0);
    return channel.writeHandle != nullptr;
  }
  if (which == kPipeRead) {
    CloseUsbPipe(channel.readHandle);
    // The overlapped flag is what lets ReadUsbPipe give up after its timeout; a plain handle would
    // block inside ReadFile.
    channel.readHandle = OpenPipe(channel.readPipePath, GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_OVERLAPPED);
    return channel.readHandle != nullptr;
  }
  return false;
}

bool WriteUsbPipe(UsbPipeChannel& channel, const BYTE* bytes, DWORD count) {
  if (!channel.writeHandle || count == 0) return false;
  HandleHolder event(CreateEventW(nullptr, TRUE, FALSE, u"WriteToUSB"));
  if (!event.Valid()) return false;
  DWORD total = 0;
  BOOL ok = TRUE;
  // Each call continues where the last one stopped: if 20 of 27 bytes go out first, the next call
  // offers the remaining 7. An error ends the loop at once, and bytes still left after the third
  // call make the result false.
  for (int call = 0; call < kWriteCalls && ok && total < count; ++call) {
    DWORD written = 0;
    ok = WriteFile(channel.writeHandle, bytes + total, count - total, &written, nullptr);
    if (ok) total += written;
  }
  if (!ok && GetLastError() == ERROR_IO_PENDING) WaitForSingleObject(event.get(), kWriteTimeoutMs);
  ResetEvent(event.get());
  return ok && total == count;
}

DWORD ReadUsbPipe(UsbPipeChannel& channel, BYTE* buffer, DWORD size) {
  if (!channel.readHandle) return 0;
  HandleHolder event(CreateEventW(nullptr, TRUE, FALSE, u"ReadForUSB"));
  if (!event.Valid()) return 0;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  DWORD received = 0;
  // The read can finish at once, stay pending or fail outright. Only a pending read is waited for;
  // an outright failure returns 0.
  if (!ReadFile(channel.readHandle, buffer, size, &received, &overlapped)) {
    received = 0;
    if (GetLastError() == ERROR_IO_PENDING &&
        !GetOverlappedResultEx(channel.readHandle, &overlapped, &received, kReadTimeoutMs, FALSE)) {
      // Nothing may touch the buffer once this returns: cancel and await the end.
      CancelIoEx(channel.readHandle, &overlapped);
      GetOverlappedResult(channel.readHandle, &overlapped, &received, TRUE);
      // Bytes that arrived between the failed wait and the cancellation are dropped, so the caller
      // sees no reply rather than a possibly partial one.
      received = 0;
    }
  }
  if (received) ResetEvent(event.get());
  return received;
}

DWORD ReadUsbReply(UsbPipeChannel& channel, BYTE* buffer, DWORD size) {
  // The result 0 covers a missing device, a pipe that does not open and a silent printer alike;
  // callers cannot tell them apart.
  if (!channel.deviceFound || !OpenUsbPipes(channel, kPipeRead)) return 0;
  DWORD received = ReadUsbPipe(channel, buffer, size);
  CloseUsbPipe(channel.readHandle);
  return received;
}

void CloseUsbPipe(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  // The handle is taken by reference and set to null, so closing it again does nothing.
  handle = nullptr;
}
