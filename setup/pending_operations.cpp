// Operations whose sequences come with the driver installation and removal
// of the print and scan drivers; until then they refuse to run.
#include "platform/win/errors.h"
#include "setup/print_driver.h"
#include "setup/scan_driver.h"

namespace {

constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;

}  // namespace

DWORD CPrintDriver::RemoveLocalDriver() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CPrintDriver::DeletePrinters() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CPrintDriver::RemoveNetDriver() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CPrintDriver::PrepareDriverInfo(int) { return ERROR_CALL_NOT_IMPLEMENTED; }

DWORD CScanDriver::AddLocalDriver() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CScanDriver::RemoveLocalDriver() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CScanDriver::AddLocalPrinter() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CScanDriver::DeletePrinters() { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CScanDriver::CopyDriverFiles(int) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD CScanDriver::PrepareDriverInfo(int) { return ERROR_CALL_NOT_IMPLEMENTED; }
