// The WLAN tool's application object: start-up checks, the interface
// language and its resource library, one running instance per language,
// and the restart after a language change.
#pragma once

#include "platform/holders/holder.h"
#include "platform/ui/app.h"

class Cradio_wizardApp : public CWinApp {
 public:
  Cradio_wizardApp();
  ~Cradio_wizardApp() override;

  // Always false: the program ends when its dialog has closed.
  BOOL InitInstance() override;

  // Starts the tool again in the language dev.ini now names. The caller
  // ends this instance whether or not the start succeeded.
  void Restart();

  WORD Language() const { return m_language; }

 private:
  bool RequiredFilesPresent() const;
  // False when another instance in this language runs already.
  bool TakeInstanceMutex();
  void ReleaseInstanceMutex();

  WORD m_language = 0;
  HINSTANCE m_languageLibrary = nullptr;
  HandleHolder m_instanceMutex;
};

// The running tool's application object (null before it is made).
Cradio_wizardApp* GetWifiApp();
