/*
 * Records a job's print parameters, switches an oversize paper to zooming and decides whether a
 * test job is turned. The print log's stored values link the first and the last:
 * LogPrintParameters stores the job name under JOB, and TestJobTurns compares against it, so the
 * logging has to come first.
 */
#include "drv2k/page_settings.h"

#include <iterator>
#include <string_view>
#include <utility>

#include "common/paper_table.h"
#include "drv2k/job_state.h"
#include "drv2k/print_log.h"
#include "drv2k/private_devmode.h"
#include "platform/win/format.h"
#include "platform/win/strings.h"

namespace {

constexpr int kZoomPaperA4 = 0;

}  // namespace

void LogPrintParameters(const DEVMODEW& dm, const OEMDEV& oem, int paper, LPCWSTR line) {
  WCHAR text[512];
  // The caller's format must take these integers in this order; text beyond 511 characters is cut.
  StringCchPrintfW(text, std::size(text), line, dm.dmPaperWidth, dm.dmPaperLength, paper, oem.Rotate180,
                   dm.dmOrientation, oem.PaperType, dm.dmDuplex, oem.ZoomOptions, oem.PrintLayout, oem.NupPages,
                   oem.Poster, oem.Brightness);
  WritePrintLog(text);
  WritePrintLogInfoText(u"JOB", g_JobState.jobName);
  const std::pair<LPCWSTR, int> values[] = {
      {u"width", dm.dmPaperWidth},
      {u"length", dm.dmPaperLength},
      {u"PaperSize", paper},
      {u"180", oem.Rotate180},
      {u"Orientation", dm.dmOrientation},
      {u"PaperType", oem.PaperType},
      {u"Duplex", dm.dmDuplex},
      {u"Scale", oem.ZoomOptions},
      {u"PrintLayout", oem.PrintLayout},
      {u"NupPages", oem.NupPages},
      {u"Poster", oem.Poster},
      {u"select", oem.Brightness},
  };
  for (const auto& [key, value] : values) WritePrintLogInfo(key, value);
}

void ZoomOversizePaper(PDEVOBJ pdevobj, int paper, int& zoomPaper) {
  OEMDEV oem = ReadPrivateDevmode(pdevobj);
  // A zoom option already set is kept, so a repeated call after the write below changes nothing,
  // zoomPaper included.
  if (oem.ZoomOptions != 0 || !IsOversizePaper(paper)) return;
  oem.ZoomOptions = 1;
  WritePrivateDevmode(pdevobj, oem);
  zoomPaper = kZoomPaperA4;
}

bool TestJobTurns() {
  const std::u16string_view job = WideView(g_JobState.jobName);
  if (ReadPrintLogInfoInt(u"TEST") != 0) {
    // Clearing TEST and storing the name sends later pages of the same job to the TESTJOB
    // comparison below, where they turn too.
    WritePrintLogInfoText(u"TEST", u"0");
    WritePrintLogInfoText(u"TESTJOB", g_JobState.jobName);
    if (ReadPrintLogInfoText(u"JOB", u" ") != job) return false;
    WritePrintLog(u"    cheque test jobname, rotate 180");
    return true;
  }
  if (ReadPrintLogInfoText(u"TESTJOB", u"Java Printing") != job) return false;
  WritePrintLog(u"    cheque, rotate 180");
  return true;
}
