#include "common/devmode_requests.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/debug_output.h"
#include "common/le_bytes.h"
#include "common/oemdev.h"
#include "common/oemdev_settings.h"
#include "common/user_forms.h"
#include "platform/win/errors.h"

namespace {

// The bytes of a record the host handed over, bounded by its buffer and by
// this build's record; data is null for a missing record.
template <class Byte>
std::span<Byte> RecordOf(void* record, DWORD cbBufSize) {
  if (record == nullptr) return {};
  return {static_cast<Byte*>(record), std::min<size_t>(cbBufSize, OEMDEV_BUILD_SIZE)};
}

// What a record says its size is, kept within the bytes it really has and
// within this build's record.
size_t ClaimedSize(std::span<const BYTE> record) {
  if (record.size() < sizeof(DWORD)) return 0;
  return std::min<size_t>({GetLe<DWORD>(record, 0), record.size(), OEMDEV_BUILD_SIZE});
}

// Our signature, and a size that covers at least the header.
bool IsOurs(std::span<const BYTE> record) {
  return OemDevSignature(record) == OEM_SIGNATURE && ClaimedSize(record) >= sizeof(OEM_DMEXTRAHEADER);
}

// The incoming record as read over the outgoing one: fields beyond the
// incoming record's size keep the outgoing record's values.
OEMDEV IncomingOver(std::span<const BYTE> in, std::span<const BYTE> out) {
  std::vector<BYTE> image(out.begin(), out.end());
  image.resize(OEMDEV_BUILD_SIZE, 0);
  std::copy_n(in.begin(), ClaimedSize(in), image.begin());
  return OEMDEV::Decode(image);
}

// The copy set from a record of ours, or factory defaults with the user
// forms that `forms` copies.
void DefaultOrCopy(const DevModeTable& table, std::span<BYTE> out, std::span<const BYTE> in, HANDLE hPrinter,
                   int (*forms)(OEMDEV&, HANDLE), bool clearHighPrecision) {
  OEMDEV record = OEMDEV::Decode(out);
  if (in.data() != nullptr && IsOurs(in)) {
    const SHORT highPrecision = record.HighPrecision;
    CopyOemDevSettings(record, IncomingOver(in, out));
    if (!table.copiesHighPrecision) record.HighPrecision = highPrecision;
  } else {
    SetFactoryDefaults(record);
    record.wm.placement = table.watermarkPlacement;
    if (clearHighPrecision) record.HighPrecision = 0;
    record.user.index = 0;
    const int copied = forms(record, hPrinter);
    WCHAR userDefined[USERDEFINED_TEXT_UNITS] = {};
    table.userDefinedText(userDefined);
    SetDefault_UserSizes(record, copied, userDefined);
  }
  record.EncodeInto(out);
}

// Reads a copied record back in, so that what indexes tables lies in range.
void TakeIn(std::span<BYTE> record) { OEMDEV::Decode(record).EncodeInto(record); }

// A trace line of the plug-ins that write them.
template <class... Args>
void Trace(const DevModeTable& table, LPCWSTR line, Args... args) {
  if (table.tracesConvert) DBGMSG(DBG_VERBOSE, line, args...);
}

void SetCollateOff(PDEVMODEW publicDM) {
  if (publicDM != nullptr) publicDM->dmCollate = DMCOLLATE_FALSE;
}

}  // namespace

HRESULT DevMode(const DevModeTable& table, DWORD dwMode, POEMDMPARAM pOemDMParam) {
  if (pOemDMParam != nullptr) {
    std::span<BYTE> out = RecordOf<BYTE>(pOemDMParam->pOEMDMOut, pOemDMParam->cbBufSize);
    std::span<const BYTE> in = RecordOf<const BYTE>(pOemDMParam->pOEMDMIn, pOemDMParam->cbBufSize);
    switch (dwMode) {
      case OEMDM_SIZE:
        pOemDMParam->cbBufSize = OEMDEV_BUILD_SIZE;
        return S_OK;
      case OEMDM_DEFAULT:
        SetOEMDevHeader(out);
        SetDefault_OemDevParam(table, pOemDMParam);
        SetCollateOff(pOemDMParam->pPublicDMOut);
        SetCollateOff(pOemDMParam->pPublicDMIn);
        Dump(table, out);
        return S_OK;
      case OEMDM_CONVERT:
      case OEMDM_MERGE:
        ConvertOEMDevmode(table, in, out, pOemDMParam->hPrinter);
        if (dwMode == OEMDM_MERGE) SetOEMDevHeader(out);
        if (table.afterConvert != nullptr) table.afterConvert(pOemDMParam);
        return S_OK;
      default:
        break;
    }
  }
  DBGMSG(DBG_VERBOSE, table.invalidParameterLine);
  DBGMSG(DBG_VERBOSE, table.modeLine, dwMode,
         static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(pOemDMParam)));
  SetLastError(ERROR_INVALID_PARAMETER);
  return E_FAIL;
}

void SetDefault_OemDevParam(const DevModeTable& table, POEMDMPARAM pOemDMParam) {
  std::span<BYTE> out = RecordOf<BYTE>(pOemDMParam->pOEMDMOut, pOemDMParam->cbBufSize);
  if (out.data() == nullptr) {
    DBGMSG(DBG_VERBOSE, table.noOutgoingLine);
    return;
  }
  DefaultOrCopy(table, out, RecordOf<const BYTE>(pOemDMParam->pOEMDMIn, pOemDMParam->cbBufSize),
                pOemDMParam->hPrinter, table.formsOnDefault, false);
}

void SetDefault_OemDev(const DevModeTable& table, std::span<BYTE> out, std::span<const BYTE> in, HANDLE hPrinter) {
  if (out.data() == nullptr) return;
  Trace(table, in.data() != nullptr && IsOurs(in) ? DLLTEXT("SetDefault_OemDev (DevIn) \r\n")
                                                  : DLLTEXT("SetDefault_OemDev (NULL) \r\n"));
  DefaultOrCopy(table, out, in, hPrinter, table.formsOnConvert, table.clearsHighPrecision);
}

BOOL ConvertOEMDevmode(const DevModeTable& table, std::span<const BYTE> in, std::span<BYTE> out, HANDLE hPrinter) {
  if (in.data() == nullptr || out.data() == nullptr) {
    DBGMSG(DBG_VERBOSE, table.convertInvalidLine);
    return FALSE;
  }
  Trace(table, DLLTEXT("ConvertOEMDevmode() entry.\r\n"));
  if (IsOurs(in) && IsOurs(out)) {
    Dump(table, in);
    size_t count = std::min(ClaimedSize(in), ClaimedSize(out));
    Trace(table, DLLTEXT("ConvertOEMDevmode() copies %d bytes.\r\n"), static_cast<int>(count));
    // The host may hand one buffer as both records.
    std::memmove(out.data(), in.data(), count);
    SetOEMDevHeader(out);
    TakeIn(out);
  } else {
    Trace(table, DLLTEXT("ConvertOEMDevmode() sets the defaults.\r\n"));
    SetOEMDevHeader(out);
    SetDefault_OemDev(table, out, {}, hPrinter);
  }
  Trace(table, DLLTEXT("ConvertOEMDevmode() exit.\r\n"));
  return TRUE;
}

void Dump(const DevModeTable& table, std::span<const BYTE> record) {
  if (!IsKnownOemDev(record)) DBGMSG(DBG_VERBOSE, table.dumpLine);
}
