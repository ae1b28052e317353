/*
 * Brings the tool up and down: it checks that dev.ini and the language libraries lie beside the
 * executable, loads the library of the stored language, takes a mutex for that language and runs
 * the dialog until it closes. The order matters, because the mutex name contains the language and
 * the dialog draws its texts from the library loaded before it.
 */
#include "wlan/app.h"

#include <iterator>

#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/format.h"
#include "platform/win/process/process.h"
#include "platform/win/sync.h"
#include "wlan/dev_ini.h"
#include "wlan/language.h"
#include "wlan/main_dialog.h"
#include "wlan/resources.h"

namespace {
constexpr DWORD ICC_ALL_CLASSES = 0xFF;
}

Cradio_wizardApp::Cradio_wizardApp() : CWinApp(u"radio_wizard") {}

Cradio_wizardApp::~Cradio_wizardApp() { ReleaseInstanceMutex(); }

Cradio_wizardApp* GetWifiApp() { return dynamic_cast<Cradio_wizardApp*>(AfxGetApp()); }

BOOL Cradio_wizardApp::InitInstance() {
  RegisterProgramResources(BuiltInResourceText());
  if (!RequiredFilesPresent()) {
    MessageBoxW(nullptr, u"Some files of WifiPrep TOOL are missing!", u"Warning", MB_OK);
    return FALSE;
  }
  // The stored number is normalised first, so a value such as 0 or 9 becomes 2 (English) and
  // always leads to an existing library name.
  m_language = static_cast<WORD>(LanguageFromSetting(ReadStoredLanguage()));
  // By full path: a library of the same name elsewhere on the search path
  // must never supply this program's dialogs.
  std::u16string library = CurrentToolLocation().folder + LanguageLibraryName(m_language);
  m_languageLibrary = LoadResourceModuleW(library.c_str());
  // When the library does not load, the resource handle stays as it was and start-up goes on.
  if (m_languageLibrary) AfxSetResourceHandle(m_languageLibrary);
  if (!TakeInstanceMutex()) return FALSE;

  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_ALL_CLASSES};
  InitCommonControlsEx(&controls);
  Cradio_wizardDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is a local object, so the pointer to it is cleared before it is destroyed.
  m_pMainWnd = nullptr;
  return FALSE;
}

bool Cradio_wizardApp::RequiredFilesPresent() const {
  std::u16string folder = CurrentToolLocation().folder;
  if (GetFileAttributesW((folder + u"dev.ini").c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  // Relies on the language numbers being contiguous from 1 to 7.
  for (int language = kLanguageChinese; language <= kLanguageArabic; ++language) {
    if (GetFileAttributesW((folder + LanguageLibraryName(language)).c_str()) == INVALID_FILE_ATTRIBUTES) {
      return false;
    }
  }
  return true;
}

bool Cradio_wizardApp::TakeInstanceMutex() {
  WCHAR name[MAX_PATH + 16] = {};
  // For tool.exe in English this gives "tool.exe_2". The folder is not part of the name, so copies
  // in different folders count as the same tool.
  StringCchPrintfW(name, std::size(name), u"%s_%d", CurrentToolLocation().exeName.c_str(), static_cast<int>(m_language));
  m_instanceMutex.reset(CreateMutexW(nullptr, FALSE, name));
  // An existing mutex also yields a valid handle; only the last error tells the cases apart, so it
  // must be read before another system call can change it.
  if (m_instanceMutex.Valid() && GetLastError() == ERROR_ALREADY_EXISTS) {
    ReleaseInstanceMutex();
    return false;
  }
  // Without a mutex the tool still works; only a second instance goes unnoticed.
  return true;
}

void Cradio_wizardApp::ReleaseInstanceMutex() {
  // Makes a second call harmless: Restart releases the mutex and the destructor calls this again.
  if (!m_instanceMutex.Valid()) return;
  ReleaseMutex(m_instanceMutex.get());
  m_instanceMutex.reset();
}

void Cradio_wizardApp::Restart() {
  // The new program may take over this very process: the old language's
  // mutex must not stay held by it.
  ReleaseInstanceMutex();
  ShellExecuteW(nullptr, u"OPEN", ToolModulePath().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
