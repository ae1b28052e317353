/*
 * Builds paths by joining a system folder with the directory names in g_Profile, so the chosen
 * model's profile must be set before the model-specific functions are called. Nothing is cached:
 * each call reads the profile afresh. Apart from MakeDataFolder, the path builders create nothing
 * on disk.
 */
#include "setup/install_paths.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/handles.h"
#include "platform/win/module.h"
#include "setup/model_profile.h"

std::u16string KnownFolder(int csidl) {
  WCHAR path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path))) return {};
  return path;
}

std::u16string OwnFolder() {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length of 0 means failure and MAX_PATH a cut path; both count as no module, and the result
  // is then just "/". From "C:\setup\install.exe" comes "C:\setup/".
  const std::u16string module(path, length < MAX_PATH ? length : 0);
  const size_t slash = module.find_last_of(u'\\');
  return (slash == std::u16string::npos ? std::u16string() : module.substr(0, slash)) + u"/";
}

// ManagerDir brings its own leading and trailing slash, so no separator is added.
std::u16string ManagerFolder() { return KnownFolder(CSIDL_PROGRAM_FILES) + g_Profile.ManagerDir; }

std::u16string GroupFolder(bool allUsers) {
  return KnownFolder(allUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS) + u"\\" + g_Profile.ProgramGroup;
}

std::u16string ToolFolderPath(const std::u16string& tool) {
  return KnownFolder(CSIDL_PROGRAM_FILES) + u"\\VK\\" + g_Profile.ManagerDirName + u"\\" + tool;
}

std::u16string DataFile(const std::u16string& file) {
  return KnownFolder(CSIDL_PROGRAM_FILES) + u"\\VK\\" + g_Profile.DataDirName + u"\\" + file;
}

std::u16string MakeDataFolder() {
  const std::u16string vendor = KnownFolder(CSIDL_PROGRAM_FILES) + u"\\VK";
  const std::u16string data = vendor + u"\\" + g_Profile.DataDirName;
  // CreateDirectoryW makes one level only, so the parent comes first. It fails harmlessly when the
  // folder exists, and the path is returned whatever the outcome.
  CreateDirectoryW(vendor.c_str(), nullptr);
  CreateDirectoryW(data.c_str(), nullptr);
  return data;
}

void DeleteWithAttributes(const std::u16string& path, DWORD attributes) {
  // DeleteFileW refuses a read-only file, hence the attributes first.
  SetFileAttributesW(path.c_str(), attributes);
  DeleteFileW(path.c_str());
}

bool CanOpenForReading(const std::u16string& path) {
  // Share mode 0 also fails while another handle has the file open, so false does not prove that
  // it is missing.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}
