/*
 * Turns a language number into a section name and reads that section's keys into the slots of a
 * table. The key and section arrays are matched to the enums by position alone, so both sides must
 * change together. InstallLanguage is set after the table is filled, and a number outside the
 * known range leaves both as they were.
 */
#include "setup/install_texts.h"

#include "platform/win/profile.h"
#include "platform/win/sysinfo.h"
#include "setup/program_folder.h"

#include <iterator>
#include <string>

InstallTextTable g_InstallTexts = {};
LanguageNumber InstallLanguage = LANGUAGE_NONE;

namespace {

// Entry n is the key of the InstallTextId with value n: a key out of place would put its text in
// another slot without an error.
constexpr const char16_t* kKeys[kInstallTextCount] = {
    u"wel", u"sel", u"ins", u"fin", u"restart", u"localpfail", u"clring", u"ipfindering", u"localpxp",
    u"localpsus", u"notfind", u"netpfail", u"makesure", u"and", u"errcode", u"netpxp", u"notdel", u"forlocalp",
    u"fornetp", u"uninslocalp", u"uninsnetp", u"selc", u"dis", u"inslocalp", u"insnetp", u"findfw", u"nosel",
    u"update", u"notfindas", u"asins", u"add", u"del", u"guide", u"ipinput1", u"ipinput", u"copyfile", u"inssoft",
    u"delsoft", u"revsoft", u"insingp", u"restarting", u"insneting", u"addport", u"addportok", u"delpsoft",
    u"delpdrv", u"delpfile", u"delnetsoft", u"delnetdrv", u"delnetfile", u"addiping", u"addiperr", u"netpsus",
    u"localuninssus", u"localuninsfail", u"netuninssus", u"netuninsfail", u"bef", u"next", u"cancel", u"okk",
    u"warm", u"from", u"to", u"insingpp", u"name", u"domain"};

constexpr const char16_t* kSections[] = {u"VK_INS_CN",  u"VK_INS_ENG", u"VK_INS_RUS", u"VK_INS_FRE",
                                         u"VK_INS_SPA", u"VK_INS_TUR", u"VK_INS_ARAB"};
// Stops the build when a language is added without its section. Language 3, for example, reads
// kSections[2], "VK_INS_RUS".
static_assert(std::size(kSections) == LANGUAGE_LAST);

// Starts with a backslash because it is appended directly to the program's folder.
constexpr char16_t kLanguageFile[] = u"\\print\\file\\D4710LW_INSTALL.DAT";

}  // namespace

const char16_t* InstallTextKey(int id) { return id >= 0 && id < kInstallTextCount ? kKeys[id] : nullptr; }

const char16_t* InstallTextSection(int language) {
  return IsLanguageNumber(language) ? kSections[language - LANGUAGE_FIRST] : nullptr;
}

void LoadInstallTexts(InstallTextTable& table, LPCWSTR section) {
  const auto folder = ProgramFolder();
  // An unknown folder is passed on as an empty path, which empties the table.
  LoadInstallTextsFrom(table, section, folder ? *folder + kLanguageFile : std::u16string());
}

void LoadInstallTextsFrom(InstallTextTable& table, LPCWSTR section, const std::u16string& file) {
  // A path that does not fit reads as no file: every slot empty.
  const bool fits = !file.empty() && file.size() < MAX_PATH;
  for (int id = 0; id < kInstallTextCount; ++id) {
    // Cleared even when nothing is read, so no text of the previous language survives a reload.
    table[id][0] = 0;
    if (fits) GetPrivateProfileStringW(section, kKeys[id], u"", table[id], kInstallTextChars, file.c_str());
  }
}

void LoadInstallLanguage(int language) {
  const char16_t* section = InstallTextSection(language);
  // Returns before the table is touched, so the texts loaded earlier stay in use.
  if (section == nullptr) return;
  LoadInstallTexts(g_InstallTexts, section);
  InstallLanguage = static_cast<LanguageNumber>(language);
}

void LoadFirstInstallLanguage() { LoadInstallLanguage(LanguageOfLocale(GetSystemDefaultLCID())); }
