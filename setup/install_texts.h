// The installer's texts: one language section of its language file
// (print\file\D4710LW_INSTALL.DAT beside the program), loaded into a table
// of 67 slots that every page, message and progress line reads.
#pragma once

#include "common/language_number.h"
#include "platform/win/types.h"

#include <string>

// Slots in the order of the language file's keys.
enum InstallTextId : int {
  IT_wel, IT_sel, IT_ins, IT_fin, IT_restart, IT_localpfail, IT_clring, IT_ipfindering, IT_localpxp,
  IT_localpsus, IT_notfind, IT_netpfail, IT_makesure, IT_and, IT_errcode, IT_netpxp, IT_notdel, IT_forlocalp,
  IT_fornetp, IT_uninslocalp, IT_uninsnetp, IT_selc, IT_dis, IT_inslocalp, IT_insnetp, IT_findfw, IT_nosel,
  IT_update, IT_notfindas, IT_asins, IT_add, IT_del, IT_guide, IT_ipinput1, IT_ipinput, IT_copyfile, IT_inssoft,
  IT_delsoft, IT_revsoft, IT_insingp, IT_restarting, IT_insneting, IT_addport, IT_addportok, IT_delpsoft,
  IT_delpdrv, IT_delpfile, IT_delnetsoft, IT_delnetdrv, IT_delnetfile, IT_addiping, IT_addiperr, IT_netpsus,
  IT_localuninssus, IT_localuninsfail, IT_netuninssus, IT_netuninsfail, IT_bef, IT_next, IT_cancel, IT_okk,
  IT_warm, IT_from, IT_to, IT_insingpp, IT_name, IT_domain,
  kInstallTextCount
};
constexpr DWORD kInstallTextChars = MAX_PATH;  // a text of up to 259 characters and its terminator

using InstallTextTable = WCHAR[kInstallTextCount][kInstallTextChars];

// Every slot empty until a section is loaded.
extern InstallTextTable g_InstallTexts;
// The language whose section was loaded last; LANGUAGE_NONE until then.
extern LanguageNumber InstallLanguage;

// The key of a slot in the language file.
const char16_t* InstallTextKey(int id);
// The section of a language (row 0 to 6 of the language combo box is
// language 1 to 7); null for another number.
const char16_t* InstallTextSection(int language);

// Reads every key of the section into its slot (default ""; a longer value
// is cut to 259 characters). A missing file, section or key empties the
// slot, so a reload replaces all 67.
void LoadInstallTexts(InstallTextTable& table, LPCWSTR section);
// The same from a named file; a path of MAX_PATH characters or more reads as
// no file.
void LoadInstallTextsFrom(InstallTextTable& table, LPCWSTR section, const std::u16string& file);
// Loads the section of a language into g_InstallTexts and records it.
void LoadInstallLanguage(int language);
// The first language, from the system default locale; an unknown locale
// loads nothing and leaves InstallLanguage unset.
void LoadFirstInstallLanguage();
