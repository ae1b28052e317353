/*
 * Runs a property sheet as a line-by-line conversation: each loop prints a prompt, reads a line,
 * acts on its first word and shows what came of it. RunSheetConsole serves the document sheet,
 * where page index 0 is the option tree and index n is the plug-in's page n - 1;
 * RunDevicePagesConsole has no option tree, so its index is the plug-in's own. Commands that
 * belong to a plug-in page go to the ConsoleHost as the whole line, and the dialog is described
 * again afterwards. Item changes are collected by the sheet and printed once after a command.
 */
#include "tools/printing-preferences/sheet_console.h"

#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/win/strings.h"

const char kSheetConsoleHelp[] =
    "commands:\n"
    "  show                 the page and its items\n"
    "  set N VALUE          item N takes VALUE: one of its values by name, #P for the value at position P\n"
    "                       of its list (counted from 0), or the copy count's number\n"
    "  collate on|off       the collate box of the copy count\n"
    "  page N               go to page N; on a page of the plug-in the dialog commands act on it\n"
    "                       (click, type, select, check, scroll, draw ...; see help there)\n"
    "  apply                store the settings and stay\n"
    "  ok                   store the settings and close\n"
    "  cancel               close without storing\n";

namespace {

// The sheet's one page: Unidrv's option tree with the plug-in's items.
constexpr char kPageTitle[] = "Advanced";

// The whole text has to be the number: "12x", "+5", an empty text and a value too large for a LONG
// all give nothing, while "-3" is read, so callers check the range themselves.
std::optional<LONG> Number(const std::string& text) {
  LONG value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Builds a line such as "2. Copies: 5 [collate on]", followed by the item's values in brackets
// when it has a list. The names can be null, so each is tested before it is converted.
std::string ItemLine(const OPTITEM& item, size_t position) {
  std::ostringstream line;
  line << position << ". " << (item.pName != nullptr ? Utf16ToUtf8(WideView(item.pName)) : std::string("(no name)"))
       << ": " << Utf16ToUtf8(SelectionText(item));
  if (item.pExtChkBox != nullptr) line << " [collate " << ((item.Flags & OPTIF_ECB_CHECKED) != 0 ? "on" : "off") << "]";
  if (item.pOptType != nullptr && item.pOptType->Count > 0) {
    line << "  (";
    for (WORD i = 0; i < item.pOptType->Count; ++i) {
      LPWSTR value = item.pOptType->pOptParam[i].pData;
      line << (i > 0 ? " | " : "") << (value != nullptr ? Utf16ToUtf8(WideView(value)) : std::string());
    }
    line << ")";
  }
  return line.str();
}

// `first` is the title of a page that comes before the plug-in's own, or null. With it, the
// plug-in's first page is numbered 2, without it 1, which matches what PageOf accepts in each
// loop. `pages` may be null.
void ShowPageList(PluginPages* pages, const char* first, std::ostream& out) {
  out << "pages:";
  if (first != nullptr) out << " [1] " << first;
  for (size_t i = 0; pages != nullptr && i < pages->PageCount(); ++i) {
    out << " [" << (i + (first != nullptr ? 2 : 1)) << "] " << Utf16ToUtf8(pages->Title(i));
  }
  out << "\n";
}

// Page 1 is the option tree; the plug-in's pages follow it.
void ShowPage(const DocumentSheet& sheet, size_t page, const std::u16string& printerName, std::ostream& out) {
  out << "Printing preferences of " << Utf16ToUtf8(printerName) << "\n";
  ShowPageList(sheet.Pages(), kPageTitle, out);
  // An index above 0 implies that Pages() is not null: without plug-in pages the page count is 1,
  // and PageOf then accepts just page 1, which is index 0.
  if (page > 0) {
    out << "page " << page + 1 << ": " << Utf16ToUtf8(sheet.Pages()->Title(page - 1)) << "\n";
    out << DescribeDialog(sheet.Pages()->Page(page - 1));
    return;
  }
  out << "page 1: " << kPageTitle << "\n";
  for (size_t i = 0; i < sheet.Items().size(); ++i) out << "  " << ItemLine(sheet.Items()[i], i) << "\n";
}

// The page a "page" command names, counted from 1; nothing when there is no
// such page.
std::optional<size_t> PageOf(const std::string& word, size_t count) {
  std::optional<LONG> number = Number(word);
  // The lower bound matters for "0", which would pass the upper one and turn into a huge index
  // after the subtraction. With three pages, "3" gives index 2 and "4" gives nothing.
  if (!number || *number < 1 || static_cast<size_t>(*number) > count) return std::nullopt;
  return static_cast<size_t>(*number - 1);
}

// Items the plug-in or the person changed are shown again.
void ShowChanged(DocumentSheet& sheet, std::ostream& out) {
  for (size_t i : sheet.TakeChanged()) out << "~ " << ItemLine(sheet.Items()[i], i) << "\n";
}

// A value of an item: the copy count's number, else one of its values by
// name (any case), else "#P", its position in the list counted from 0. A
// value named by a number ("16" pages per sheet) is that value, never the
// position the number would give.
std::optional<LONG> SelectionOf(const OPTITEM& item, const std::string& value) {
  if (item.pOptType == nullptr) return std::nullopt;
  // For a copy count the number is the selection itself, not a position, and its range is left to
  // Select.
  if (item.pOptType->Type == TVOT_UDARROW) return Number(value);
  const std::u16string wanted = Utf8ToUtf16(value);
  for (WORD i = 0; i < item.pOptType->Count; ++i) {
    LPWSTR name = item.pOptType->pOptParam[i].pData;
    // The selection is the position in the list. With the values 1, 2, 4 and 16, "16" gives 3 and
    // "2" gives 1, while "#2" falls through to the line below and gives 2, the value 4.
    if (name != nullptr && EqualsNoCase(WideView(name), wanted)) return i;
  }
  // A position past the end of the list is not caught here but goes on to Select. A lone "#"
  // leaves an empty text, which is no number.
  if (value.starts_with('#')) return Number(value.substr(1));
  return std::nullopt;
}

void SetItem(DocumentSheet& sheet, std::istringstream& words, std::ostream& out) {
  std::string position;
  words >> position;
  std::string value;
  // The value is the rest of the line, so names with spaces need no quotes: "set 3 Long edge"
  // gives the position "3" and the value "Long edge". Spaces at the end stay part of the value.
  std::getline(words >> std::ws, value);
  if (value.empty()) {
    out << "usage: set N VALUE\n";
    return;
  }
  std::optional<LONG> at = Number(position);
  if (!at || *at < 0 || static_cast<size_t>(*at) >= sheet.Items().size()) {
    out << "no item " << position << "\n";
    return;
  }
  std::optional<LONG> selection = SelectionOf(sheet.Items()[*at], value);
  if (!selection || !sheet.Select(static_cast<size_t>(*at), *selection)) out << "item " << *at << " has no value '" << value << "'\n";
}

}  // namespace

bool RunSheetConsole(DocumentSheet& sheet, const std::u16string& printerName, ConsoleHost& host, std::istream& in,
                     std::ostream& out) {
  size_t page = 0;
  const size_t pageCount = 1 + (sheet.Pages() ? sheet.Pages()->PageCount() : 0);
  ShowPage(sheet, page, printerName, out);
  // The full page has just been printed, so changes noted up to now are dropped; otherwise the
  // first command would list them again.
  sheet.TakeChanged();
  std::string line;
  while (!sheet.IsClosed()) {
    out << "> " << std::flush;
    if (!std::getline(in, line)) {
      out << "\nend of input: cancelled\n";
      sheet.Cancel();
      return true;
    }
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty()) continue;
    if (command == "show") {
      ShowPage(sheet, page, printerName, out);
    } else if (command == "page") {
      std::string word;
      words >> word;
      if (std::optional<size_t> to = PageOf(word, pageCount)) {
        page = *to;
        // The option tree is not one of the plug-in's pages, so going back to page 1 activates
        // nothing.
        if (page > 0) sheet.Pages()->SetActive(page - 1);
        ShowPage(sheet, page, printerName, out);
      } else {
        out << "no page " << word << "\n";
      }
    } else if (page > 0 && command != "apply" && command != "ok" && command != "cancel" && command != "help") {
      // On a plug-in page "set" and "collate" arrive here too and go to the dialog, not to the
      // option tree. "show" and "page" were handled above, and the four words excluded in the
      // condition keep their meaning for the whole sheet.
      CDialog& dialog = sheet.Pages()->Page(page - 1);
      host.ExecuteCommand(dialog, line);
      out << DescribeDialog(dialog);
    } else if (command == "set") {
      SetItem(sheet, words, out);
    } else if (command == "collate") {
      std::string state;
      words >> state;
      if (state != "on" && state != "off") {
        out << "collate on or collate off\n";
      } else if (!sheet.SetCollate(state == "on")) {
        out << "the sheet has no collate box\n";
      }
    } else if (command == "apply" || command == "ok") {
      const bool stored = command == "ok" ? sheet.Ok() : sheet.Apply();
      out << (stored ? "settings stored" : "the settings could not be stored") << "\n";
      // Only a failure that also closed the sheet ends the run as failed. After any other failure
      // the sheet is still open, and the person can change something and try again.
      if (!stored && sheet.IsClosed()) return false;
    } else if (command == "cancel") {
      sheet.Cancel();
      out << "cancelled\n";
    } else if (command == "help") {
      out << kSheetConsoleHelp;
      if (page > 0) host.ExecuteCommand(sheet.Pages()->Page(page - 1), "help");
    } else {
      out << "unknown command '" << command << "' (help lists them)\n";
    }
    ShowChanged(sheet, out);
  }
  return true;
}

void RunDevicePagesConsole(PluginPages& pages, const std::u16string& printerName, ConsoleHost& host, std::istream& in,
                           std::ostream& out) {
  size_t page = 0;
  auto show = [&] {
    out << "Properties of " << Utf16ToUtf8(printerName) << "\n";
    ShowPageList(&pages, nullptr, out);
    // With no pages there is no page 0 to describe, so the list alone is shown.
    if (pages.PageCount() == 0) return;
    out << "page " << page + 1 << ": " << Utf16ToUtf8(pages.Title(page)) << "\n" << DescribeDialog(pages.Page(page));
  };
  show();
  std::string line;
  for (;;) {
    out << "> " << std::flush;
    if (!std::getline(in, line)) {
      out << "\nend of input: cancelled\n";
      return;
    }
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty()) continue;
    if (command == "ok" || command == "cancel") {
      // OK tells each page to apply, including those never visited; cancel and the end of the
      // input send nothing.
      for (size_t i = 0; command == "ok" && i < pages.PageCount(); ++i) pages.Notify(i, PSN_APPLY);
      out << (command == "ok" ? "closed" : "cancelled") << "\n";
      return;
    }
    if (command == "page") {
      std::string word;
      words >> word;
      // A number that names no page leaves the current one in place, and it is shown again.
      if (std::optional<size_t> to = PageOf(word, pages.PageCount())) page = *to;
      show();
    } else if (command == "show") {
      show();
    } else if (pages.PageCount() > 0) {
      host.ExecuteCommand(pages.Page(page), line);
      out << DescribeDialog(pages.Page(page));
    }
  }
}

// Called once, before the console loop starts, so a control that a page hides later stays hidden.
void ShowHiddenControls(PluginPages& pages) {
  for (size_t i = 0; i < pages.PageCount(); ++i) {
    for (const auto& control : pages.Page(i).Controls()) {
      if (!control->IsWindowVisible()) control->ShowWindow(SW_SHOW);
    }
  }
}
