// A small driver package on the test machine: an INF with the printer's
// queue model, a network model and the scanner interface's model, and the
// files the printer models copy.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/win/sim/machine.h"

inline constexpr char kPackageInf[] = "C:\\pkg\\print\\D4710LW_PrinterINF.INF";
// The narrow and the wide path must stay the same, since the package is written to the wide one.
inline constexpr char16_t kPackageInfW[] = u"C:\\pkg\\print\\D4710LW_PrinterINF.INF";

// The text packs in what an INF reader must cope with: a continued line, a trailing comment, a
// semicolon inside a quoted string, %names% looked up in [Strings], and a plain [HQ] section
// beside [HQ.NTamd64]. Old_Install has no section here, so a reader that picks the plain models
// finds nothing to install.
inline constexpr char kPackageInfText[] =
    "; the package's INF\r\n"
    "[Version]\r\n"
    "Signature=\"$Windows NT$\"\r\n"
    "Class=Printer\r\n"
    "ClassGUID={4D36E979-E325-11CE-BFC1-08002BE10318}\r\n"
    "\r\n"
    "[Manufacturer]\r\n"
    "%HQ% = HQ, NTamd64\r\n"
    "\r\n"
    "[HQ]\r\n"
    "\"Not for x64\" = Old_Install, USBPRINT\\D4710LW3E7D\r\n"
    "[HQ.NTamd64]\r\n"
    "%D4710LW_PRINT% = D4710LW_Install, USBPRINT\\D4710LW3E7D, \\\r\n"
    "    D4710LW3E7D\r\n"
    "%D4710LW_NET_PRINT% = D4710LW_Install, D4710LW_NET_ID\r\n"
    "\"HQ HQ-5160dn SCAN\" = Scan_Install, USB\\VID_D471&PID_004D&REV_0001&MI_01 ; the scanner interface\r\n"
    "\r\n"
    "[D4710LW_Install]\r\n"
    "CopyFiles = D4710LW_Files, @D4710LW.GPD\r\n"
    "DriverFile = UNIDRV.DLL\r\n"
    "ConfigFile = UNIDRVUI.DLL\r\n"
    "DataFile = D4710LW.GPD\r\n"
    "\r\n"
    "[D4710LW_Files]\r\n"
    "D4710LW_DRV.DLL\r\n"
    "D4710LW_PUI.DLL,,,0x20\r\n"
    "\r\n"
    "[Scan_Install]\r\n"
    "\r\n"
    "[Strings]\r\n"
    "HQ = \"H&Q; Printers\"\r\n"
    "D4710LW_PRINT = \"D4710LW\"\r\n"
    "D4710LW_NET_PRINT = \"D4710LW_NET\"\r\n";

// The path must hold a folder and a file name parted by a backslash. A failed ASSERT_TRUE leaves
// only this function, so the caller runs on.
inline void WriteMachineFile(const std::u16string& windowsPath, const std::string& bytes) {
  const size_t slash = windowsPath.find_last_of(u'\\');
  auto folder = MapOrCreateWindowsFolder(windowsPath.substr(0, slash));
  ASSERT_TRUE(folder);
  // Binary mode keeps the INF's \r\n line ends as they are.
  std::ofstream(*folder / std::filesystem::path(windowsPath.substr(slash + 1)), std::ios::binary) << bytes;
}

// The INF and the printer models' files under C:\pkg\print.
inline void WriteDriverPackage(const std::string& infText = kPackageInfText) {
  WriteMachineFile(kPackageInfW, infText);
  // The names follow CopyFiles in [D4710LW_Install]: two come through [D4710LW_Files], the GPD
  // through the @ entry.
  for (const char16_t* file : {u"D4710LW_DRV.DLL", u"D4710LW_PUI.DLL", u"D4710LW.GPD"}) {
    WriteMachineFile(u"C:\\pkg\\print\\" + std::u16string(file), "contents of a driver file");
  }
}
