/*
 * Writes a page's settings to the print log, once as a readable line and once as separate keys,
 * and decides from keys in that log whether the current job is turned. The two functions share the
 * log's JOB key: one stores the job name there, the other compares against it while the test
 * switch is on, so their order matters.
 */
#include "drv2k/page/page_settings.h"

#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "platform/win/format.h"
#include "platform/win/strings.h"

void LogPrintParameters(const DEVMODEW& dm, const OEMDEV& oem, int paper, const char16_t* selectFormat) {
  std::u16string format =
      u"    Print para is : width %d, length %d, PaperSize %d, 180 %d, Orientation %d, PaperType %d, "
      u"Duplex %d, Scale %d, PrintLayout %d, NupPages %d, Poster %d";
  // The fixed text has eleven conversions; selectFormat adds the one that takes the twelfth
  // argument, oem.Brightness. Without it that argument is passed but not printed.
  if (g_RenderBuild.logsSelect) format += selectFormat;
  WCHAR line[512];
  StringCchPrintfW(line, std::size(line), format.c_str(), dm.dmPaperWidth, dm.dmPaperLength, paper, oem.Rotate180, dm.dmOrientation, oem.PaperType,
                   dm.dmDuplex, oem.ZoomOptions, oem.PrintLayout, oem.NupPages, oem.Poster, oem.Brightness);
  WritePrintLog(line);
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
  // Leaving out the select value works by dropping the last entry, so it has to stay last in
  // values.
  const size_t logged = g_RenderBuild.logsSelect ? std::size(values) : std::size(values) - 1;
  for (const auto& [key, value] : std::span(values).first(logged)) WritePrintLogInfo(key, value);
}

bool TestJobTurns() {
  const std::u16string_view job = WideView(g_JobState.jobName);
  if (ReadPrintLogInfoInt(u"TEST") != 0) {
    // The switch is cleared and the name kept under TESTJOB before the comparison, so a mismatch
    // here still leaves the name for the check below on later calls.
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
