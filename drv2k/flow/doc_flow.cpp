#include "drv2k/flow/doc_flow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/debug_output.h"
#include "common/settings_file.h"
#include "common/text_units.h"
#include "drv2k/band/band_workers.h"
#include "drv2k/build_table.h"
#include "drv2k/com/enable.h"
#include "drv2k/flow/blank_page.h"
#include "drv2k/flow/current_page.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/job_turn.h"
#include "drv2k/flow/job_totals.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/jobstream/jobstream_keywords.h"
#include "drv2k/jobstream/jobstream_writer.h"
#include "drv2k/page/transforms_bits.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

// Parts of the surface cleared by different threads meet at page boundaries.
constexpr size_t kClearGrain = 4096;

void NameJob(std::u16string_view docName) {
  // The job name is written into the print log, where a line break would
  // start keys of its own (among them the test switch).
  SetFieldText(g_JobState.jobName,
               SettingsValueText(docName.empty() ? std::u16string_view(kUnnamedJobName) : docName, MAX_PATH - 1));
  const std::u16string settings = SettingsFilePath();
  // A line break in the name must not start a key of its own in the file.
  const std::u16string stored = SettingsValueText(docName, docName.size());
  WritePrivateProfileStringW(SECTION_PRINT, KEY_DOCUMENT_NAME, stored.c_str(), settings.c_str());
  g_JobState.saveFiles = GetPrivateProfileIntW(SECTION_DRVDRV, KEY_SAVEFILE, 0, settings.c_str()) != 0;
  SetFieldText(g_JobState.logPath, DataFolderFilePath(g_RenderBuild.printLogFile));
  WritePrintLog(u"(1)OEMStartDoc");
  WritePrintLog((u"    job name is " + SettingsValueText(docName, MAX_PATH - 1)).c_str());
}

// One-bit rows, whatever the surface's own pixel format.
size_t OneBitSurfaceBytes(const SURFOBJ& surface) {
  if (surface.sizlBitmap.cy <= 0) return 0;
  return PaddedRowLength(surface.sizlBitmap.cx) * static_cast<size_t>(surface.sizlBitmap.cy);
}

}  // namespace

void FillSurfaceWhite(SURFOBJ* pso, size_t byteCount) {
  if (pso == nullptr || pso->pvBits == nullptr) return;
  BYTE* bits = static_cast<BYTE*>(pso->pvBits);
  // A band of a few megabytes is more than one processor's memory bandwidth.
  ShareBandWork(std::min<size_t>(byteCount, pso->cjBits), kClearGrain,
                [bits](size_t first, size_t last) { std::memset(bits + first, 0xFF, last - first); });
}

void ClearImageBuffer(SURFOBJ* pso) {
  if (pso == nullptr) return;
  DBGMSG(DBG_VERBOSE, DLLTEXT("--- Clear Image Buffer --- StartDoc ---\r\n"));
  FillSurfaceWhite(pso, OneBitSurfaceBytes(*pso));
  DBGMSG(DBG_VERBOSE, DLLTEXT("--- Clear Image Buffer over\r\n"));
}

void BeginDocument(SURFOBJ* pso, LPCWSTR docName, DWORD jobId) {
  TakeJobTurn();
  g_JobState.nupRotateDone = false;
  // The host names the document's job even when it gives no document name.
  g_JobState.jobId = jobId;
  if (docName != nullptr) NameJob(WideView(docName));
  ClearImageBuffer(pso);
  FetchTotalPagesWhenDue();
}

void BeginPage(SURFOBJ* pso) {
  WritePrintLog(u"(2)OEMStartPage");
  const PDEVOBJ pdevobj = DevObjOf(pso);
  if (pdevobj == nullptr) return;
  if (pdevobj->pPublicDM != nullptr) SetCurrentPage(pso, pdevobj->pPublicDM, ReadPrivateDevmode(pdevobj));
  if (pdevobj->pdevOEM != nullptr) static_cast<POEMPDEV>(pdevobj->pdevOEM)->fBanding = 0;
}

bool FinishDocument(SURFOBJ* pso) {
  WritePrintLog(u"(4)OEMEndDoc");
  const PDEVOBJ pdevobj = DevObjOf(pso);
  bool finished = true;
  if (pdevobj != nullptr && pdevobj->pDrvProcs != nullptr) {
    finished = SendManuDblLastEvenPage(pso, g_JobState.lastWidth, g_JobState.lastHeight);
    WriteRecord(pdevobj, JobStreamKeywords[kEventEndOfJob]);
  }
  g_JobState.sPageNum = 0;
  g_JobState.Totalpages = 0;
  g_JobState.jobEnded = true;
  g_JobState.needTotalPages = true;
  StopBandWorkers();
  EndJobTurn();
  return finished;
}
