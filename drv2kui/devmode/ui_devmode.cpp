/*
 * Supplies the UI plug-in's hooks for the shared private-DEVMODE code and gathers them in
 * kUiDevMode. The two form readers differ only in where the printer handle comes from. The one
 * that opens a printer itself uses g_TextState.modelName, which GetString_UserDefinedSize fills
 * from the language text file, so it opens whatever name was last stored there.
 */
#include "drv2kui/devmode/ui_devmode.h"

#include <cstring>
#include <optional>

#include "common/build_table.h"
#include "common/debug_output.h"
#include "common/paper_table.h"
#include "common/text_files.h"
#include "common/user_forms.h"
#include "drv2kui/devmode/paper_maps.h"
#include "platform/holders/printer_holder.h"
#include "platform/spooler/winspool.h"

namespace {

// Both adapters share one signature so that either fits the table; the second ignores the handle.
int FormsThroughHost(OEMDEV& record, HANDLE hPrinter) { return Get_CustomForms(hPrinter, record); }
int FormsThroughNamedPrinter(OEMDEV& record, HANDLE) { return Get_CustomPaperSize(record); }

}  // namespace

int Get_CustomForms(HANDLE hPrinter, OEMDEV& record) { return ::Get_CustomPaperSize(record, hPrinter); }

int Get_CustomPaperSize(OEMDEV& record) {
  PrinterHolder printer;
  if (!OpenPrinterW(g_TextState.modelName, printer.put(), nullptr)) return 0;
  return ::Get_CustomPaperSize(record, printer.get());
}

BOOL GetString_UserDefinedSize(LPWSTR text) {
  // The language is determined first because the file path is built from it.
  GetDrvLanguage(g_SharedBuild);
  const std::u16string path = LanguageTextFilePath(g_SharedBuild, g_TextState.configuredLanguage);
  ReadTextValue(path, SECTION_SETDRV, KEY_PAPER_USERDEFINED, kDefaultUserDefinedText, text, USERDEFINED_TEXT_UNITS);
  ReadTextValue(path, SECTION_COMMON, KEY_PRINTER_NAME, DEFAULT_MODEL_NAME, g_TextState.modelName, MODEL_NAME_UNITS);
  return TRUE;
}

void CopyPublicDevmode(POEMDMPARAM p) {
  PDEVMODEW out = p->pPublicDMOut;
  // Only the fixed public structure is copied, not driver data behind it; memmove allows both
  // pointers to name the same buffer.
  if (p->pPublicDMIn != nullptr && out != nullptr) std::memmove(out, p->pPublicDMIn, sizeof(DEVMODEW));
  // Without an incoming DEVMODE the outgoing one still gets its paper size corrected below.
  if (out == nullptr) return;
  // A code the table does not know keeps its own size rather than A4's.
  std::optional<int> index = KnownPaperDM2Index(out->dmPaperSize);
  if (!index) return;
  // An alias takes the size of the paper it stands for: code 121 uses row 20.
  const PAPERINFO& paper = PaperTable[*index];
  if (out->dmPaperWidth != paper.width || out->dmPaperLength != paper.length) {
    out->dmPaperWidth = paper.width;
    out->dmPaperLength = paper.length;
  }
}

const DevModeTable kUiDevMode = {
    UIERRORTEXT("DevMode() ERROR_INVALID_PARAMETER.\r\n"),
    UITEXT("\tdwMode = %d, pOemDMParam = %#lx.\r\n"),
    UITEXT("pOemDMParam->pOEMDMOut is NULL. \r\n"),
    UIERRORTEXT("ConvertOEMDevmode() invalid parameters.\r\n"),
    UIERRORTEXT("Dump(POEMDEV) unknown private OEM DEVMODE.\r\n"),
    false,
    false,
    false,
    0,
    FormsThroughHost,
    FormsThroughNamedPrinter,
    GetString_UserDefinedSize,
    CopyPublicDevmode,
};
