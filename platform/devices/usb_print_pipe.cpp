/*
 * Lets CreateFileW open a USB printer's interface path and its two pipes, through an opener
 * registered at load. OpenUsbPrintPath turns the path into a role; Write gathers bytes until a
 * command is complete, and DeliverCommand leaves the printer's answer for the read side. Separate
 * handles meet only in the device's DeviceTraffic, which g_trafficLock guards. A Read that finds
 * no answer due is kept in its own file object, outside that lock, and AwaitPendingRead finishes
 * it.
 */
#include "platform/devices/sim/usb_print_pipe.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/devices/overlapped_io.h"
#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer.h"
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

constexpr char16_t kUsbNamespace[] = u"\\\\?\\usb#";
constexpr char16_t kWritePipeName[] = u"\\PIPE00";
constexpr char16_t kReadPipeName[] = u"\\PIPE01";

// An answer may be stored before it can be read: until GetTickCount64 reaches dueTick, Read treats
// it as not there.
struct Reply {
  std::string bytes;
  ULONGLONG dueTick = 0;
};

// What travels on one device's pipes: the command being written and the
// printer's answer waiting to be read. Kept for the life of the process, as
// the device's own buffers would be, per machine: a device of another machine
// root is another device, whatever its instance id.
struct DeviceTraffic {
  std::string command;
  std::optional<Reply> reply;
};

// Held by Write, Read and AwaitPendingRead around each use of the traffic. TrafficOf,
// DeliverCommand and DeliverReply expect it to be held and must not take it again, since a
// std::mutex is not recursive.
std::mutex g_trafficLock;
std::map<std::u16string, DeviceTraffic> g_traffic;

DeviceTraffic& TrafficOf(const std::u16string& instanceId) {
  // Upper case makes differently spelled ids reach the same traffic, and the first use creates an
  // empty entry. References into a std::map stay valid while other devices are added.
  return g_traffic[MachineRoot().u16string() + u"|" + ToUpperCase(instanceId)];
}

// A command is complete at its "?" or ";": inside a record both travel as
// other bytes.
bool CommandComplete(const std::string& command) {
  // Looks only at the last byte gathered so far: "Checkwifi" waits, and a following "STA?"
  // completes it.
  return !command.empty() && (command.back() == '?' || command.back() == ';');
}

// Runs with g_trafficLock held and takes the devices' lock inside it, through UpdateSimPrinter. If
// that cannot run the command, answer stays unanswered and the reader finds nothing.
void DeliverCommand(const std::u16string& printer, DeviceTraffic& traffic) {
  SimAnswer answer;
  UpdateSimPrinter(printer, [&](SimPrinterState& state) { answer = AnswerCommand(state, traffic.command); });
  traffic.command.clear();
  // An answer not yet read is dropped even when the new command gets none, so a late answer is not
  // taken for the answer to a later command.
  traffic.reply.reset();
  // With a delay of 1500 ms at tick 10000, the answer is due at tick 11500.
  if (answer.answered) traffic.reply = Reply{std::move(answer.bytes), GetTickCount64() + answer.delayMs};
}

// The variable exists only so that its initialisation runs the registration.
const bool g_registered = (RegisterDeviceOpener(kUsbNamespace, OpenUsbPrintPath), true);

}  // namespace

UsbPrintFile::UsbPrintFile(Role role, std::u16string instanceId, std::u16string printer)
    : role_(role), instanceId_(std::move(instanceId)), printer_(std::move(printer)) {}

bool UsbPrintFile::Write(const void* buffer, DWORD size, DWORD* done) {
  *done = 0;
  if (role_ != Role::WritePipe) return FailWith(ERROR_INVALID_FUNCTION);
  std::lock_guard lock(g_trafficLock);
  DeviceTraffic& traffic = TrafficOf(instanceId_);
  DWORD chunk = size;
  // Nobody answers a device without a simulated printer; its bytes are dropped.
  if (!printer_.empty()) {
    DWORD limit = LoadSimPrinter(printer_).writeChunk;
    // With a writeChunk of 8, the 13 bytes of "CheckwifiSTA?" need two calls, 8 and then 5. The
    // first one still returns true, so the writer has to look at done and send the rest.
    if (limit) chunk = std::min(size, limit);
    traffic.command.append(static_cast<const char*>(buffer), chunk);
    if (CommandComplete(traffic.command)) DeliverCommand(printer_, traffic);
  }
  *done = chunk;
  return true;
}

// Needs a reply to be there, which both callers check under the lock they still hold. The reply is
// used up here, so it reaches one reader only.
DWORD UsbPrintFile::DeliverReply(BYTE* buffer, DWORD size) {
  DeviceTraffic& traffic = TrafficOf(instanceId_);
  // One reply is one transfer: what does not fit the reader's buffer is lost.
  DWORD count = static_cast<DWORD>(std::min<size_t>(size, traffic.reply->bytes.size()));
  std::memcpy(buffer, traffic.reply->bytes.data(), count);
  traffic.reply.reset();
  return count;
}

bool UsbPrintFile::Read(void* buffer, DWORD size, DWORD* done) {
  *done = 0;
  if (role_ != Role::ReadPipe) return FailWith(ERROR_INVALID_FUNCTION);
  std::lock_guard lock(g_trafficLock);
  DeviceTraffic& traffic = TrafficOf(instanceId_);
  if (traffic.reply && traffic.reply->dueTick <= GetTickCount64()) {
    *done = DeliverReply(static_cast<BYTE*>(buffer), size);
    return true;
  }
  // Keeps the caller's pointer, not a copy, so the buffer must live until the read has completed
  // or been given up. A new pending read replaces the one before it.
  pending_ = PendingRead{static_cast<BYTE*>(buffer), size, false, std::nullopt};
  return FailWith(ERROR_IO_PENDING);
}

bool UsbPrintFile::AwaitPendingRead(DWORD timeoutMs, DWORD* done) {
  *done = 0;
  if (!pending_) return FailWith(ERROR_INVALID_PARAMETER);
  if (pending_->cancelled) return FailWith(ERROR_OPERATION_ABORTED);
  // Asking again after completion gives the same count and does not touch the next reply.
  if (pending_->completed) {
    *done = *pending_->completed;
    return true;
  }
  // The due time is copied under the lock and the waiting is done without it, so that a writer can
  // deliver a command meanwhile.
  std::optional<ULONGLONG> due;
  {
    std::lock_guard lock(g_trafficLock);
    if (auto& reply = TrafficOf(instanceId_).reply) due = reply->dueTick;
  }
  ULONGLONG now = GetTickCount64();
  // Due at 11500 and now 10000 gives 1500 ms. An overdue reply gives 0 instead of an unsigned
  // difference that wraps.
  ULONGLONG wait = due ? (*due > now ? *due - now : 0) : ULONGLONG{timeoutMs};
  bool ready = due && wait == 0;
  // With no reply stored, an INFINITE wait would have no due time to sleep until, so it fails at
  // once, as does a poll with timeout 0 that finds nothing ready.
  if ((!due && timeoutMs == INFINITE) || (!ready && timeoutMs == 0)) return FailWith(ERROR_IO_INCOMPLETE);
  if (timeoutMs != INFINITE && (!due || wait > timeoutMs)) {
    // The pending read is kept, so a reply that comes during this sleep is found by the next call.
    Sleep(timeoutMs);
    return FailWith(WAIT_TIMEOUT);
  }
  // The wait is never longer than the reply's delay, which is a DWORD, so the cast loses nothing.
  if (wait) Sleep(static_cast<DWORD>(wait));
  std::lock_guard lock(g_trafficLock);
  // Looked up again because the lock was free during the sleep: another handle may have read the
  // reply, or a new command dropped it.
  if (!TrafficOf(instanceId_).reply) return FailWith(ERROR_IO_INCOMPLETE);
  pending_->completed = DeliverReply(pending_->buffer, pending_->size);
  *done = *pending_->completed;
  return true;
}

void UsbPrintFile::CancelPendingRead() {
  // A completed read keeps its result. Cancelling leaves the device's reply where it is, for the
  // next Read.
  if (pending_ && !pending_->completed) pending_->cancelled = true;
}

// A pipe has no position or size, so these fail; Flush succeeds because Write hands its bytes on
// at once.
bool UsbPrintFile::Seek(int64_t, DWORD, uint64_t*) { return FailWith(ERROR_INVALID_FUNCTION); }
bool UsbPrintFile::Size(uint64_t*) { return FailWith(ERROR_INVALID_FUNCTION); }
bool UsbPrintFile::SetEnd() { return FailWith(ERROR_INVALID_FUNCTION); }
bool UsbPrintFile::Flush() { return true; }

std::shared_ptr<FileObject> OpenUsbPrintPath(std::u16string_view path, DWORD, DWORD, DWORD disposition, DWORD) {
  std::optional<InterfacePathMatch> match = FindDeviceByInterfacePath(path);
  // A known device that is not attached gives the same error as an unknown path, and does so
  // before the disposition is looked at.
  if (!match || !match->device.present) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (disposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Whatever follows the interface path picks the role, in any case of letters. The bare path
  // opens as Device, on which Read and Write fail with ERROR_INVALID_FUNCTION.
  UsbPrintFile::Role role;
  if (match->rest.empty()) role = UsbPrintFile::Role::Device;
  else if (EqualsNoCase(match->rest, kWritePipeName)) role = UsbPrintFile::Role::WritePipe;
  else if (EqualsNoCase(match->rest, kReadPipeName)) role = UsbPrintFile::Role::ReadPipe;
  else {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Each open has its own object and pending read, while the instance id leads them all to the
  // same traffic.
  return std::make_shared<UsbPrintFile>(role, match->device.instanceId, match->device.simulatedPrinter);
}
