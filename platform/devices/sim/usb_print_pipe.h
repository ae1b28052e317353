// The USB printer's device files: its interface path (opened to probe the
// device) and the pipes "<path>\PIPE00" (to the printer) and "<path>\PIPE01"
// (from it). CreateFileW reaches them through the "\\?\usb#" namespace.
#pragma once

#include <optional>
#include <string>

#include "platform/win/handles.h"
#include "platform/win/sim/kernel_objects.h"

class UsbPrintFile : public FileObject {
 public:
  enum class Role { Device, WritePipe, ReadPipe };

  UsbPrintFile(Role role, std::u16string instanceId, std::u16string printer);

  bool Read(void* buffer, DWORD size, DWORD* done) override;
  bool Write(const void* buffer, DWORD size, DWORD* done) override;
  bool Seek(int64_t distance, DWORD method, uint64_t* position) override;
  bool Size(uint64_t* size) override;
  bool SetEnd() override;
  bool Flush() override;

  // The read left pending by Read: waits up to timeoutMs (INFINITE allowed)
  // for the printer's answer. False with the last error set otherwise.
  bool AwaitPendingRead(DWORD timeoutMs, DWORD* done);
  void CancelPendingRead();

 private:
  struct PendingRead {
    BYTE* buffer = nullptr;
    DWORD size = 0;
    bool cancelled = false;
    std::optional<DWORD> completed;
  };

  DWORD DeliverReply(BYTE* buffer, DWORD size);

  Role role_;
  std::u16string instanceId_;
  std::u16string printer_;
  std::optional<PendingRead> pending_;
};

// Opener for CreateFileW on "\\?\usb#..." paths; registered when the facet loads.
std::shared_ptr<FileObject> OpenUsbPrintPath(std::u16string_view path, DWORD access, DWORD shareMode,
                                             DWORD disposition, DWORD flags);
