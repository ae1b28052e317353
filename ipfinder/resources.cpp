/*
 * Supplies the finder's resource text, whose numbers 128 and 102 must match IDR_MAINFRAME and
 * IDD_IPFINDER_DIALOG.
 */
#include "ipfinder/resources.h"

std::string_view ProgramResourceText() {
  return "ICON 128 \"ipfinder\"\n"
         "DIALOG 102\n"
         "  CAPTION \"ipfinder\"\n"
         "  SIZE 320 200\n"
         "  STYLE SYSMENU\n"
         "END\n";
}
