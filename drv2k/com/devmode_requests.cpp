/*
 * Supplies the render plug-in's table for private-DEVMODE requests and reads the user-defined-size
 * text.
 */
#include "drv2k/com/devmode_requests.h"

#include <string>

#include "common/build_table.h"
#include "common/debug_output.h"
#include "common/text_files.h"
#include "common/user_forms.h"
#include "platform/win/profile.h"

BOOL GetString_UserDefinedSize(LPWSTR text) {
  const std::u16string path = DriverFilePath(g_SharedBuild.textFile);
  GetPrivateProfileStringW(SECTION_SETDRV, KEY_PAPER_USERDEFINED, kDefaultUserDefinedText, text, USERDEFINED_TEXT_UNITS,
                           path.c_str());
  // The returned length is not looked at, since a missing file or key still yields the default
  // text.
  return TRUE;
}

// Values go by position; Get_CustomPaperSize fills two neighbouring entries, so a swap there would
// go unnoticed.
const DevModeTable kRenderDevMode = {
    ERRORTEXT("DevMode() ERROR_INVALID_PARAMETER.\r\n"),
    DLLTEXT("\tdwMode = %d, pOemDMParam = %#lx.\r\n"),
    DLLTEXT("pOemDMParam->pOEMDMOut is NULL. \r\n"),
    ERRORTEXT("ConvertOEMDevmode() invalid parameters.\r\n"),
    ERRORTEXT("Dump(POEMDEV) unknown private OEM DEVMODE.\r\n"),
    true,
    true,
    true,
    1,
    Get_CustomPaperSize,
    Get_CustomPaperSize,
    GetString_UserDefinedSize,
    nullptr,
};
