// Lays out the installer's package: Setup.exe at the top, every file of the
// driver manager's list in its folder (the files given, such as the built
// deliverables and the UI plug-ins' texts, the language file from its UTF-8
// source, a placeholder for every file from outside the system), and the scan
// installer.
//
//   make-package OUTDIR SETUP_EXE TEXTS_SOURCE [RELATIVE=SOURCE]...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "common/product.h"
#include "platform/win/strings.h"
#include "setup/model_profile.h"

namespace {

namespace fs = std::filesystem;

constexpr char kLanguageFile[] = "print/file/D4710LW_INSTALL.DAT";
constexpr char kScanInstaller[] = "print/pc/amd64/ScanInstall.exe";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaced whole: a temporary file beside it, then a rename.
bool WriteAll(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  fs::rename(temporary, path, error);
  return !error;
}

// UTF-16LE with its byte-order mark, as the profile functions read it.
std::string Utf16File(const std::string& utf8) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : wide) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make-package OUTDIR SETUP_EXE TEXTS_SOURCE [RELATIVE=SOURCE]...\n";
    return 2;
  }
  const fs::path out = argv[1];
  std::map<std::string, fs::path> built;
  for (int i = 4; i < argc; ++i) {
    const std::string mapping = argv[i];
    const size_t equals = mapping.find('=');
    if (equals != std::string::npos) built[mapping.substr(0, equals)] = mapping.substr(equals + 1);
  }
  bool ok = WriteAll(out / "Setup.exe", ReadAll(argv[2]));
  std::error_code error;
  fs::permissions(out / "Setup.exe", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, error);
  ok = WriteAll(out / kLanguageFile, Utf16File(ReadAll(argv[3]))) && ok;

  const CModelProfile profile(kModelName);
  std::vector<std::string> files{kScanInstaller};
  for (const auto& file : profile.ManagerFiles) files.push_back(Utf16ToUtf8(file));
  for (const std::string& relative : files) {
    if (relative == kLanguageFile) continue;
    const auto source = built.find(relative);
    const std::string bytes =
        source != built.end() ? ReadAll(source->second) : "placeholder of the package: " + relative + "\n";
    ok = WriteAll(out / relative, bytes) && ok;
  }
  if (!ok) std::cerr << "make-package: could not write every file under " << out << "\n";
  return ok ? 0 : 1;
}
