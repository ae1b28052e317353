// The model profile: every name, file list, USB id and registry path of the
// installer that depends on the model, built from the model's name.
#pragma once

#include <string>
#include <vector>

using WideText = std::u16string;
using WideList = std::vector<std::u16string>;

// The file names of one driver build, in record order; an entry that the
// build lacks is empty.
struct DriverFileSet {
  WideText UnidrvCore;
  WideText UnidrvUi;
  WideText UnidrvHelp;
  WideText UnidrvResources;
  WideText StdNamesGpd;
  WideText DriverIni;
  WideText RenderPlugin;
  WideText UiPlugin;
  WideText ModelGpd;
  WideText Plm;
  WideText MonitorExeCn;
  WideText MonitorExe;
  WideText TextFileNoLanguage;
  WideText TextFileCn;
  WideText TextFileEng;
  WideText TextFileRus;
  WideText TextFileFre;
  WideText TextFileSpa;
  WideText TextFileTur;
  WideText TextFileAra;
  WideText SettingsFile;
  bool operator==(const DriverFileSet&) const = default;
};

class CModelProfile {
 public:
  CModelProfile() = default;
  explicit CModelProfile(const std::u16string& modelName);
  CModelProfile(const CModelProfile&) = default;
  CModelProfile& operator=(const CModelProfile&) = default;
  ~CModelProfile() = default;
  bool operator==(const CModelProfile&) const = default;

  WideText UninstallKeyWow64;
  WideText UninstallKey;
  WideText ManagerDir;
  WideText ManagerName;
  WideText ManagerDirName;
  WideText DataDirName;
  WideText ProgramGroup;
  WideText ProductIdText;
  WideText LocalPrinterName;
  WideText LocalDriverName;
  WideText NetPrinterName;
  WideText NetDriverName;
  WideText UsbHardwareId;
  DriverFileSet NetFileSet;
  WideText InstallTextFile;
  DriverFileSet UsbFileSet;
  WideText InfName;
  WideText WlanToolExeCn;
  WideText WlanToolExe;
  WideText MonitorDevIni;
  WideText WlanToolDevIni;
  WideList AllDriverNames;
  WideList LocalDriverNames;
  WideList NetDriverNames;
  WideList ManagerFolders;
  WideList ManagerFiles;
  WideText MonitorShortcutName;

 private:
  void FillModelIndependent();
  void FillModelSpecific();
};

// Element 0 is the number of models as decimal text, then the models in the
// order in which the first page lists them.
extern const std::vector<std::u16string> g_ModelList;
// The profile of the model chosen on the first page; empty until then.
extern CModelProfile g_Profile;
