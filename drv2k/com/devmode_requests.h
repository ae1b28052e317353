// The render plug-in's answers to the host's private-DEVMODE requests.
//
// The host hands the private parts by pointer; each of pOEMDMIn and
// pOEMDMOut is taken to hold cbBufSize bytes (the size this plug-in answered
// to OEMDM_SIZE), and nothing beyond that or beyond this build's record is
// read or written, whatever size a record claims.
#pragma once

#include <span>

#include "platform/unidrv/oem_dmparam.h"
#include "platform/win/types.h"

HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);

// OEMDM_DEFAULT: the copy set from the incoming record, or factory defaults
// with the printer's user forms when there is none (or it is not ours).
void SetDefault_OemDevParam(POEMDMPARAM pOemDMParam);

// The same on two records; a record is missing when its data is null. The
// factory defaults here also clear HighPrecision.
void SetDefault_OemDev(std::span<BYTE> out, std::span<const BYTE> in, HANDLE hPrinter);

// OEMDM_CONVERT and OEMDM_MERGE: a record of ours is copied as it is (as far
// as both records reach), anything else is replaced by factory defaults.
BOOL ConvertOEMDevmode(std::span<const BYTE> in, std::span<BYTE> out, HANDLE hPrinter);

// The validity check; it only writes a debug line.
void Dump(std::span<const BYTE> record);
