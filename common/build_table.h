// What a build of the plug-ins changes in the records and files that both
// plug-ins share. Each plug-in's table of its build (build_usb.cpp, ...)
// defines g_SharedBuild from one of the values below; the DLL links the
// table of its build, so the code here never asks which build it is in.
#pragma once

struct SharedBuildTable {
  const char16_t* settingsFile;    // in the data folder
  const char16_t* textFile;        // the language-less text file of the driver
  const char16_t* textFilePrefix;  // a language's text file: the prefix, its suffix and ".DAT"
  const char16_t* letterheadText;  // default text of the letterhead
  // A paper 2099 wide and 1480 long is A5 landscape; without the rule it is
  // matched like any other unknown size.
  bool a5LandscapeAt2099;
  // Debug line for every table code that the paper lookup compares; null: none.
  const char16_t* paperCodeLine;
};

inline constexpr SharedBuildTable kUsbSharedBuild = {
    u"D4710LW_SMD.DAT",
    u"D4710LW_RES.DAT",
    u"D4710LW_RES_",
    u"Quenmar T8830",
    true,
    nullptr,
};

inline constexpr SharedBuildTable kNetworkSharedBuild = {
    u"D4710LWN_SMD.DAT",
    u"D4710LWN_RES.DAT",
    u"D4710LWN_RES_",
    u"Quenmar RTX6650BW_NET MONITOR",
    false,
    u"OEMUNI:  GetPaperSizeDM2Index:%d\r\n",
};

// The network build of the UI plug-in names its letterhead otherwise.
inline constexpr SharedBuildTable kNetworkUiSharedBuild = [] {
  SharedBuildTable table = kNetworkSharedBuild;
  table.letterheadText = u"Quenmar D4710LW_NET MONITOR";
  return table;
}();

extern const SharedBuildTable g_SharedBuild;
