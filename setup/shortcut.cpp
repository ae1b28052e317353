#include "platform/win/errors.h"
#include "platform/win/shell/shell_link.h"
#include "setup/driver.h"

namespace {

// Each step runs only when every one before it succeeded; the result is
// the first failure's, else the save's.
HRESULT SaveLink(IShellLinkW* link, LPCWSTR target, LPCWSTR linkPath, LPCWSTR description) {
  IPersistFile* file = nullptr;
  HRESULT hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(hr)) return hr;
  hr = link->SetPath(target);
  if (SUCCEEDED(hr)) hr = link->SetDescription(description);
  if (SUCCEEDED(hr)) hr = file->Save(linkPath, TRUE);
  file->Release();
  return hr;
}

}  // namespace

HRESULT CDriver::CreateShortcut(LPCWSTR target, LPCWSTR linkPath, LPCWSTR description) {
  const HRESULT init = CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  HRESULT hr =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link));
  if (SUCCEEDED(hr)) {
    hr = SaveLink(link, target, linkPath, description);
    link->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return hr;
}
