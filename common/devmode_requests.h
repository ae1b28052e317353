// The answers of a plug-in to the host's private-DEVMODE requests. Both
// plug-ins answer them on the same record; where they differ (debug lines,
// the copy set, defaults, where the user forms come from, the public
// DEVMODE) each describes itself in one DevModeTable.
//
// The host hands the private parts by pointer; each of pOEMDMIn and
// pOEMDMOut is taken to hold cbBufSize bytes (the size the plug-in answered
// to OEMDM_SIZE), and nothing beyond that or beyond this build's record is
// read or written, whatever size a record claims.
#pragma once

#include <span>

#include "common/oemdev.h"
#include "platform/unidrv/oem_dmparam.h"
#include "platform/win/types.h"

struct DevModeTable {
  // Debug lines of the failures.
  const char16_t* invalidParameterLine;  // an unknown mode or no parameter block
  const char16_t* modeLine;              // then the mode and the block ("%d", "%#lx")
  const char16_t* noOutgoingLine;        // OEMDM_DEFAULT without an outgoing record
  const char16_t* convertInvalidLine;    // a convert without one of its records
  const char16_t* dumpLine;              // a record that is not ours
  // Trace lines of ConvertOEMDevmode and SetDefault_OemDev.
  bool tracesConvert;
  bool copiesHighPrecision;
  // The factory defaults of SetDefault_OemDev clear HighPrecision.
  bool clearsHighPrecision;
  BYTE watermarkPlacement;  // of the factory defaults
  // Copy the printer's user forms into the record and the paper table and
  // answer how many went into the user-size list: on OEMDM_DEFAULT, and on
  // the factory defaults of a convert. The host's handle stays open.
  int (*formsOnDefault)(OEMDEV& record, HANDLE hPrinter);
  int (*formsOnConvert)(OEMDEV& record, HANDLE hPrinter);
  // The user-defined-size text into USERDEFINED_TEXT_UNITS units.
  BOOL (*userDefinedText)(LPWSTR text);
  // Runs after OEMDM_CONVERT and OEMDM_MERGE; null: nothing more.
  void (*afterConvert)(POEMDMPARAM pOemDMParam);
};

HRESULT DevMode(const DevModeTable& table, DWORD dwMode, POEMDMPARAM pOemDMParam);

// OEMDM_DEFAULT: the copy set from the incoming record, or factory defaults
// with the printer's user forms when there is none (or it is not ours).
void SetDefault_OemDevParam(const DevModeTable& table, POEMDMPARAM pOemDMParam);

// The same on two records; a record is missing when its data is null.
void SetDefault_OemDev(const DevModeTable& table, std::span<BYTE> out, std::span<const BYTE> in, HANDLE hPrinter);

// OEMDM_CONVERT and OEMDM_MERGE: a record of ours is copied as it is (as far
// as both records reach), anything else is replaced by factory defaults.
BOOL ConvertOEMDevmode(const DevModeTable& table, std::span<const BYTE> in, std::span<BYTE> out, HANDLE hPrinter);

// The validity check; it only writes a debug line.
void Dump(const DevModeTable& table, std::span<const BYTE> record);
