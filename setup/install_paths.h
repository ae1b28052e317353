// The folders and files the print-driver object builds its paths from.
#pragma once

#include <string>

#include "platform/win/types.h"

// A folder of SHGetFolderPath (CSIDL_...); empty when it cannot be told.
std::u16string KnownFolder(int csidl);
// The running program's folder, with a "/" after it.
std::u16string OwnFolder();
// <Program Files> followed by ManagerDir ("/VK/D4710LWDriver/").
std::u16string ManagerFolder();
// The all-users (or the user's) Start-menu group of the model.
std::u16string GroupFolder(bool allUsers = true);
// <Program Files>\VK\<ManagerDirName>\<tool>
std::u16string ToolFolderPath(const std::u16string& tool);
// <Program Files>\VK\<DataDirName>\<file>
std::u16string DataFile(const std::u16string& file);
// <Program Files>\VK\<DataDirName>, each level made when missing: the
// plug-ins write their settings, print log and watermark files there.
std::u16string MakeDataFolder();
// Attributes set, then the file deleted; failures ignored.
void DeleteWithAttributes(const std::u16string& path, DWORD attributes);
// Whether the file can be opened for reading (no sharing, existing only).
bool CanOpenForReading(const std::u16string& path);
