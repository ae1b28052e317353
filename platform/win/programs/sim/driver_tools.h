// The driver tools of the package and the system, modelled on the simulated
// machine:
//   pnputil_x64 / pnputil_x32  -i -a INF   stage the package and install it on
//                                         the present devices it fits
//                              -f -d OEMn.INF  delete the package from the store
//   devcon / devcon_x86        update INF ID   Plug and Play update of the devices
//                                             carrying exactly ID
//   rundll32 printui.dll,PrintUIEntry
//                              /if /b NAME /f INF /r PORT /m DRIVER  install the
//                                 driver and add the printer (a taken name gets
//                                 " (Copy n)"); refused while the spooler is
//                                 stopped, for an unknown port or a driver the
//                                 INF lacks
//                              /dl /n NAME  delete the printer
//   ScanInstall                binds the scanner interfaces without a driver
#pragma once

void RegisterDriverTools();

// The scan installer's driver description and INF name on the nodes it binds.
inline constexpr char16_t kScanInstallDriver[] = u"HQ HQ-5160dn SCAN";
inline constexpr char16_t kScanInstallInf[] = u"scaninstall.inf";
