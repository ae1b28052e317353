// The watermark bitmap files that the render plug-in lays over pages: one
// writer per file, and the set a build writes when the watermark dialog is
// confirmed.
#pragma once

#include "common/oemdev.h"
#include "drv2kui/watermark/staged_files.h"
#include "drv2kui/watermark/watermark_table.h"
#include "platform/win/types.h"

// Draws the text of oemDev's watermark for the file, reduces it to one bit
// and writes it into a new file of `files` beside the file of the data
// folder that it is to replace. 1 when it was written; 0 when anything
// failed, with an error line in the debug output: the set is then not to be
// put in place.
int SaveWaterMarkFile(const WaterMarkFile& file, const OEMDEV* oemDev, StagedFiles& files);

// The writers of the files, by name; the command parameter is not used.
int SaveWaterMarkVA4(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVB5(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkV16K(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVA5(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkV32K(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVA6(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVB6(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVLETTER(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHA4(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHB5(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkH16K(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHA5(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkH32K(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHA6(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHB6(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHLETTER(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVBank(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkHBank(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkA4_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkB5_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkC16K_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVA5_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkV32K_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVA6_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVB6_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVLETTER_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);
int SaveWaterMarkVBank_1200(WPARAM wParam, const OEMDEV* oemDev, StagedFiles& files);

// Writes the build's files in the order of the table, each into a new file
// of `files` beside the file it replaces; the USB build reports its progress
// in the debug output. The number of files written: all of the build's, or
// 0 when one could not be (the set is then not to be put in place).
int WriteWaterMarkFiles(WPARAM wParam, const OEMDEV* oemDev, WaterMarkBuild build, StagedFiles& files);
// Puts the written set in place, all or none; false, with an error line in
// the debug output, when every file of the data folder was left as it was.
bool PutWaterMarkFilesInPlace(StagedFiles& files);
// Both: the number of files put in place, all of the build's, or 0 when a
// file could not be written or put in place, and every file of the data
// folder is left as it was.
int SaveWaterMarkFiles(WPARAM wParam, const OEMDEV* oemDev, WaterMarkBuild build);
