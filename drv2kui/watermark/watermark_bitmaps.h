// The watermark bitmap files that the render plug-in lays over pages: one
// writer per file, and the set a build writes when the watermark dialog is
// confirmed.
#pragma once

#include "common/oemdev.h"
#include "drv2kui/watermark/watermark_table.h"
#include "platform/win/types.h"

// Draws the text of oemDev's watermark for the file, reduces it to one bit
// and puts the file in the data folder. 1 when the file was written; 0 when
// anything failed, with an error line in the debug output and the file as
// it was before.
int SaveWaterMarkFile(const WaterMarkFile& file, const OEMDEV* oemDev);

// The writers of the files, by name; the command parameter is not used.
int SaveWaterMarkVA4(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVB5(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkV16K(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVA5(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkV32K(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVA6(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVB6(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVLETTER(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHA4(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHB5(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkH16K(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHA5(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkH32K(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHA6(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHB6(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHLETTER(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVBank(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkHBank(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkA4_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkB5_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkC16K_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVA5_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkV32K_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVA6_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVB6_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVLETTER_1200(WPARAM wParam, const OEMDEV* oemDev);
int SaveWaterMarkVBank_1200(WPARAM wParam, const OEMDEV* oemDev);

// Writes the build's files in the order of the table, going on after a
// file that fails; the USB build reports its progress in the debug output.
// The number of files written.
int SaveWaterMarkFiles(WPARAM wParam, const OEMDEV* oemDev, WaterMarkBuild build);
