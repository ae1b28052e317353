// A fresh machine and a freshly loaded text state for tests of the UI
// plug-in's texts, with the file names of both builds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/text_files.h"
#include "platform/win/sim/testing.h"

constexpr SharedBuildTable kBothBuilds[] = {kUsbSharedBuild, kNetworkUiSharedBuild};

constexpr char16_t kDriverFilesFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
constexpr char16_t kDataFolder[] = u"C:\\Program Files (x86)\\VK\\D4710LW\\";

// The text file of a build by its language suffix ("ENG", ...).
std::u16string TextFileOf(const SharedBuildTable& names, std::u16string_view suffix);
// Writes a file as the shipped ones are: UTF-16LE with a byte-order mark,
// folders made as needed.
void WriteUtf16File(std::u16string_view windowsPath, std::u16string_view text);
// LANGUAGE of section DRVDRV in the build's settings file.
void WriteLanguageSetting(const SharedBuildTable& names, int language);

class TextMachine : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScopedMachineRoot root_;
};
