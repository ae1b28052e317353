/*
 * Runs dialogs, message boxes and the font chooser as a text conversation. RunModal prints the
 * dialog, reads a line, has it carried out and prints the dialog again until it ends.
 * ExecuteCommand wraps each line with the executing_ flag and the queued messages; Execute parses
 * it, calls the matching input function and reports its InputResult. The Describe functions build
 * the listing from the controls' current state. Message boxes and the font chooser read from the
 * same reader_, so when a command opens one, the lines that follow are its answers, not commands.
 */
#include "platform/ui/sim/console.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <sstream>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_proc.h"
#include "platform/ui/choose_font.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sim/draw_control.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/input.h"
#include "platform/win/muldiv.h"
#include "platform/win/strings.h"

namespace {

// The largest numbers the console takes: a control id is an int, a system
// command a UINT, a wait at most an hour, an item index six digits, a font
// size 999 points and a colour three bytes (BBGGRR).
constexpr unsigned long long kHighestControlId = INT_MAX;
constexpr unsigned long long kHighestSystemCommand = UINT_MAX;
constexpr unsigned long long kLongestWaitMs = 60 * 60 * 1000;
constexpr unsigned long long kHighestItemIndex = 999999;
constexpr unsigned long long kLargestPointSize = 999;
constexpr unsigned long long kHighestColor = 0xFFFFFF;

// A whole number in `base` from 0 to `highest`; nullopt for anything else
// (no digits, a sign, other characters, or a number beyond `highest`, which
// is refused rather than wrapped into another).
std::optional<unsigned long long> NumberUpTo(std::string_view text, unsigned long long highest, int base = 10) {
  unsigned long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // from_chars alone would read "12a" as 12, so it must also have stopped at the end. It takes no
  // minus sign for an unsigned type, so "-1" fails as well.
  if (text.empty() || error != std::errc() || stop != end || value > highest) return std::nullopt;
  return value;
}

std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  // Line breaks are escaped to keep a text on one line of the listing. Quotes and backslashes pass
  // as they are, so the result is for reading, not for parsing back.
  for (char c : Utf16ToUtf8(text)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string CheckMark(const CButton& button) { return button.GetCheck() == BST_CHECKED ? "[x] " : "[ ] "; }

std::string DescribeButton(const CButton& button) {
  switch (button.Kind()) {
    case ControlKind::CheckBox: return "checkbox  " + CheckMark(button) + Quoted(button.GetWindowTextW());
    case ControlKind::Radio: return "radio     " + CheckMark(button) + Quoted(button.GetWindowTextW());
    case ControlKind::GroupBox: return "group     " + Quoted(button.GetWindowTextW());
    case ControlKind::OwnerDraw: return "picture   " + Quoted(button.GetWindowTextW()) + " (draw it to a file)";
    default: return "button    " + Quoted(button.GetWindowTextW());
  }
}

std::string DescribeEdit(const CEdit& edit) {
  std::u16string text = edit.GetWindowTextW();
  // One mask character for each UTF-16 unit: the listing shows how long the password is, but not
  // its text.
  if (edit.GetPasswordChar()) text.assign(text.size(), edit.GetPasswordChar());
  return "edit      " + Quoted(text) + (edit.IsReadOnly() ? " (read-only)" : "");
}

std::string DescribeCombo(const CComboBox& list) {
  std::string out = "list      " + Quoted(list.GetWindowTextW()) + "  items:";
  for (int i = 0; i < list.GetCount(); ++i) {
    // The star marks the current item. The number before "=" is the index that "select" accepts.
    out += (i == list.GetCurSel() ? " *" : " ") + std::to_string(i) + "=" + Quoted(list.GetLBText(i));
  }
  return out;
}

std::string DescribeListView(const CListCtrl& list) {
  std::string out = "listview ";
  for (const auto& heading : list.Columns()) out += " " + Quoted(heading);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    out += "\n          " + std::string(row == list.GetSelectionMark() ? "*" : " ") + std::to_string(row) + ":";
    if (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) out += list.GetCheck(row) ? " [x]" : " [ ]";
    // A list without columns still shows its column 0, hence at least one pass.
    for (size_t col = 0; col < std::max<size_t>(list.Columns().size(), 1); ++col) {
      out += " " + Quoted(list.GetItemText(row, static_cast<int>(col)));
    }
  }
  return out;
}

// Tries the control classes in turn. What matches none of them is listed as a label, so a new kind
// of control needs its own line here. If one class derives from another, the derived one has to be
// tested first.
std::string DescribeControl(const CWnd& control) {
  if (auto* button = dynamic_cast<const CButton*>(&control)) return DescribeButton(*button);
  if (auto* edit = dynamic_cast<const CEdit*>(&control)) return DescribeEdit(*edit);
  if (auto* list = dynamic_cast<const CComboBox*>(&control)) return DescribeCombo(*list);
  if (auto* ip = dynamic_cast<const CIPAddressCtrl*>(&control)) {
    return "address   " + (ip->IsBlank() ? std::string("(blank)") : Quoted(ip->GetWindowTextW()));
  }
  if (auto* list = dynamic_cast<const CListCtrl*>(&control)) return DescribeListView(*list);
  if (dynamic_cast<const CScrollBar*>(&control)) return "scrollbar (scroll lineup|linedown|pageup|pagedown)";
  if (auto* bar = dynamic_cast<const CProgressCtrl*>(&control)) {
    int lower = 0;
    int upper = 0;
    bar->GetRange(lower, upper);
    return "progress  " + std::to_string(bar->GetPos()) + " of " + std::to_string(lower) + ".." +
           std::to_string(upper);
  }
  return "label     " + Quoted(control.GetWindowTextW());
}

std::string ResultText(InputResult result, int id) {
  std::string control = "control " + std::to_string(id);
  switch (result) {
    // The empty text tells Execute that there is nothing to report.
    case InputResult::Done: return "";
    case InputResult::NoSuchControl: return "there is no " + control;
    case InputResult::Hidden: return control + " is hidden";
    case InputResult::Disabled: return control + " is disabled";
    case InputResult::ReadOnly: return control + " is read-only";
    case InputResult::NotApplicable: return control + " does not take that";
    case InputResult::NoDialog: return "the dialog has closed";
  }
  return "";
}

// The item a "select" or a list view's "check" names: its exact text (in
// any column of a list view) first, else its index.
int ItemIndex(const CWnd* control, std::u16string_view wanted) {
  if (auto* list = dynamic_cast<const CComboBox*>(control)) {
    // Text goes before index. With the items "10" and "20", typing "10" picks item 0 by its text,
    // while "1" matches no text and is taken as index 1, the item "20".
    int found = list->FindStringExact(-1, wanted);
    if (found != CB_ERR) return found;
  }
  if (auto* list = dynamic_cast<const CListCtrl*>(control)) {
    for (int i = 0; i < list->GetItemCount(); ++i) {
      for (size_t column = 0; column < std::max<size_t>(list->Columns().size(), 1); ++column) {
        // With equal texts in several rows, the topmost row wins.
        if (list->GetItemText(i, static_cast<int>(column)) == wanted) return i;
      }
    }
  }
  const std::optional<unsigned long long> index = NumberUpTo(Utf16ToUtf8(wanted), kHighestItemIndex);
  // -1 stands for neither a text nor an index. An index is not compared with the number of items
  // here; the result goes to SelectItem or SetItemChecked as it is.
  return index ? static_cast<int>(*index) : -1;
}

// The text argument of "type": the rest of the line, without the quotes
// that let it begin or end with spaces or be empty.
std::u16string TextArgument(std::string rest) {
  // One pair of quotes is removed, so "" gives an empty text. The length check keeps a single
  // quote character as text, since it would otherwise count as both the opening and the closing
  // one.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return Utf8ToUtf16(rest);
}

const std::map<std::string, int>& AnswerWords() {
  static const std::map<std::string, int> words = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT},
                                                   {"retry", IDRETRY}, {"ignore", IDIGNORE}, {"yes", IDYES},
                                                   {"no", IDNO}};
  return words;
}

// What a person types for yes and no as often as the words.
const std::map<std::string, std::string>& ShortAnswers() {
  static const std::map<std::string, std::string> words = {{"y", "yes"}, {"n", "no"}};
  return words;
}

// The button a typed answer names, in any case ("Yes", "N"); 0 when none.
int AnswerNamed(std::string typed) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of non-ASCII characters can be.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The short form is replaced by its word before the lookup, so "N" becomes "n", then "no", then
  // IDNO.
  if (ShortAnswers().contains(typed)) typed = ShortAnswers().at(typed);
  const auto word = AnswerWords().find(typed);
  return word == AnswerWords().end() ? 0 : word->second;
}

// The reverse of AnswerNamed, used to print the buttons; an id outside the table gives an empty
// word.
std::string AnswerWord(int answer) {
  for (const auto& [word, id] : AnswerWords()) {
    if (id == answer) return word;
  }
  return "";
}

// A command line: the command, the word after it (its number, for the
// commands that take one) and the rest.
struct CommandLine {
  // Empty for a blank line, which Execute ignores.
  std::string command;
  // Kept as text, so that Execute can tell a missing number from one that is too large.
  std::string number;
  // Spaces inside and at the end are kept, as they may belong to the text being typed.
  std::string rest;
};

CommandLine ParseCommandLine(const std::string& line) {
  CommandLine parsed;
  std::istringstream words(line);
  words >> parsed.command >> parsed.number;
  std::getline(words, parsed.rest);
  // getline leaves the blank that separates the number from the rest, and just that one is
  // removed. "type 12  ab", with two blanks, gives the number "12" and the rest " ab".
  if (!parsed.rest.empty() && parsed.rest.front() == ' ') parsed.rest.erase(0, 1);
  return parsed;
}

// The largest number of each command that takes one.
const std::map<std::string, unsigned long long>& NumberLimits() {
  // Execute rejects a command that is not listed here, so a new command with a number needs an
  // entry in this table as well as a branch there.
  static const std::map<std::string, unsigned long long> limits = {
      {"click", kHighestControlId},  {"type", kHighestControlId},       {"select", kHighestControlId},
      {"check", kHighestControlId},  {"uncheck", kHighestControlId},    {"scroll", kHighestControlId},
      {"draw", kHighestControlId},   {"sysmenu", kHighestSystemCommand}, {"wait", kLongestWaitMs},
  };
  return limits;
}

// A line as the transcript shows it: what is typed into a password box is
// masked as the box itself shows it.
std::string EchoedLine(const CDialog& dialog, const std::string& line) {
  // Uses the same parser as Execute, so the line masked here is the line that gets typed there. If
  // the two read a line differently, a password could appear in the transcript.
  CommandLine parsed = ParseCommandLine(line);
  const std::optional<unsigned long long> id = NumberUpTo(parsed.number, kHighestControlId);
  if (parsed.command != "type" || !id) return line;
  auto* edit = dynamic_cast<const CEdit*>(dialog.GetDlgItem(static_cast<int>(*id)));
  if (!edit || !edit->GetPasswordChar()) return line;
  // Counted after TextArgument has taken off the quotes: "type 7 abc" into a box masked with * is
  // echoed as "type 7 ***", and so is the same text in quotes.
  size_t typed = TextArgument(parsed.rest).size();
  return "type " + std::to_string(*id) + " " + Utf16ToUtf8(std::u16string(typed, edit->GetPasswordChar()));
}

// One control as the dialog's listing shows it, with its id and state.
std::string DescribeControlLine(const CWnd& control) {
  std::string id = std::to_string(control.GetDlgCtrlID());
  // Pads so that the descriptions line up. Id 12 gives "[12]" and four blanks, eight characters in
  // all, as for other ids of up to five characters; longer ones get a single blank.
  std::string out = "[" + id + "]" + std::string(id.size() < 6 ? 6 - id.size() : 1, ' ') + DescribeControl(control);
  if (!control.IsWindowEnabled()) out += "  (disabled)";
  return out + "\n";
}

constexpr const char* kHelp =
    "commands: click <id> | type <id> <text> | select <id> <item or index> | check <id> | uncheck <id>\n"
    "          scroll <id> lineup|linedown|pageup|pagedown|thumb|end | draw <id> <file.ppm>\n"
    "          check <list id> <row text or index> | uncheck <list id> <row text or index>\n"
    "          enter | escape | close | sysmenu <command> | wait <ms, up to 3600000> | show | help\n";

const std::map<std::string, int>& ScrollWords() {
  static const std::map<std::string, int> words = {{"lineup", SB_LINEUP},     {"linedown", SB_LINEDOWN},
                                                   {"pageup", SB_PAGEUP},     {"pagedown", SB_PAGEDOWN},
                                                   {"thumb", SB_THUMBPOSITION}, {"end", SB_ENDSCROLL}};
  return words;
}

// "draw": the owner-drawn control's picture as a PPM file.
InputResult DrawToFile(CDialog& dialog, int id, const std::string& file, std::ostream& out) {
  if (file.empty()) return InputResult::NotApplicable;
  const std::optional<ControlPicture> picture = DrawControl(dialog, id);
  // No picture can mean that the control is missing or that it cannot be drawn; looking it up
  // tells the two apart.
  if (!picture) return dialog.GetDlgItem(id) ? InputResult::NotApplicable : InputResult::NoSuchControl;
  if (!WritePpm(*picture, file)) {
    // The failure is reported here and answered as Done, so that Execute adds no second message.
    out << "cannot write " << file << "\n";
    return InputResult::Done;
  }
  out << "drew control " << id << " (" << picture->width << " x " << picture->height << ") into " << file << "\n";
  return InputResult::Done;
}

}  // namespace

std::string DescribeDialog(const CDialog& dialog) {
  std::string out = "== " + Utf16ToUtf8(dialog.GetWindowTextW()) + " ==\n";
  // The active child's controls come first, between two "--" lines, followed by the dialog's own.
  // Hidden controls are left out of both parts.
  if (const CDialog* child = dialog.ActiveChild()) {
    out += "-- " + Utf16ToUtf8(child->GetWindowTextW()) + " --\n";
    for (const auto& control : child->Controls()) {
      if (control->IsWindowVisible()) out += DescribeControlLine(*control);
    }
    out += "--\n";
  }
  for (const auto& control : dialog.Controls()) {
    if (control->IsWindowVisible()) out += DescribeControlLine(*control);
  }
  return out;
}

bool ReadLineUnbuffered(int fd, std::string& line) {
  line.clear();
  char c = 0;
  ssize_t got = 0;
  // Reads a byte at a time so that nothing past the line break is taken from fd; whoever reads it
  // next finds the following line whole.
  while ((got = read(fd, &c, 1)) == 1) {
    if (c == '\n') return true;
    // Carriage returns are dropped, so lines ending in CR LF read the same as those ending in LF.
    if (c != '\r') line += c;
  }
  // A last line without a line break still counts. The answer is false when the input ends, or a
  // read fails, before any character was kept.
  return !line.empty();
}

ConsoleHost::ConsoleHost(LineReader reader, std::ostream& out, bool echo)
    : reader_(std::move(reader)), out_(out), echo_(echo) {}

void ConsoleHost::RunModal(CDialog& dialog) {
  // Messages already waiting are handled first, so that the first listing shows their effects.
  DispatchQueuedMessages();
  out_ << DescribeDialog(dialog);
  std::string line;
  while (!dialog.IsEnded()) {
    out_ << "> " << std::flush;
    if (!reader_(line)) {
      out_ << "(end of input)\n";
      // At the end of input the dialog gets an Escape, so that its own cancel handling can run. If
      // that does not end it, EndDialog does, as no further line could close it.
      PressEscape(dialog);
      if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
      break;
    }
    if (echo_) out_ << EchoedLine(dialog, line) << "\n";
    ExecuteCommand(dialog, line);
    if (!dialog.IsEnded()) out_ << DescribeDialog(dialog);
  }
  out_ << "== closed: " << Utf16ToUtf8(dialog.GetWindowTextW()) << " ==\n" << std::flush;
}

void ConsoleHost::ExecuteCommand(CDialog& dialog, const std::string& line) {
  // Commands can nest: one that opens another modal dialog runs that dialog's commands before it
  // returns. Restoring the old value, instead of setting false, keeps LabelChanged printing for
  // the rest of the outer command.
  bool outer = executing_;
  executing_ = true;
  Execute(dialog, line);
  // Done while executing_ is still set, so that label changes caused by these messages are printed
  // too.
  DispatchQueuedMessages();
  executing_ = outer;
}

// The font chooser as a form: one line names the face, the size in points
// and the effects; an empty line cancels.
bool ConsoleHost::ChooseFont(CHOOSEFONTW& request) {
  if (request.lStructSize != sizeof(CHOOSEFONTW) || request.lpLogFont == nullptr) return false;
  // A reference to the request's own LOGFONTW, which is written to once a line has been accepted.
  // An empty line or the end of input therefore leaves the request as it came.
  LOGFONTW& font = *request.lpLogFont;
  out_ << "+-- font: " << Utf16ToUtf8(WideView(font.lfFaceName)) << ", weight " << font.lfWeight
       << (font.lfItalic ? ", italic" : "") << (font.lfUnderline ? ", underline" : "")
       << (font.lfStrikeOut ? ", strike-out" : "") << ", colour " << std::hex << request.rgbColors << std::dec << "\n"
       << "| FACE=<name> SIZE=<points> [bold] [italic] [underline] [strikeout] [COLOR=<BBGGRR hex>]; empty cancels\n";
  std::string line;
  for (;;) {
    out_ << "? " << std::flush;
    if (!reader_(line) || line.empty()) return false;
    if (echo_) out_ << line << "\n";
    // Every attempt starts from the font as it came in, so a refused line leaves nothing behind.
    // The face is kept unless the line names one, but weight and effects start plain: "SIZE=12" on
    // a bold Arial gives Arial 12 without bold.
    LOGFONTW chosen = font;
    chosen.lfWeight = FW_NORMAL;
    chosen.lfItalic = chosen.lfUnderline = chosen.lfStrikeOut = 0;
    INT points = 0;
    COLORREF color = request.rgbColors;
    bool good = true;
    std::istringstream words(line);
    std::string face;
    bool inFace = false;
    for (std::string word; words >> word;) {
      if (word.starts_with("FACE=")) {
        face = word.substr(5);
        inFace = true;
        continue;
      }
      const bool flag = word == "bold" || word == "italic" || word == "underline" || word == "strikeout";
      // Words after FACE= join the name until a flag or a word with "=" comes: "FACE=Times New
      // Roman SIZE=12 bold" names the face "Times New Roman". A face name that itself contains one
      // of the flag words ends before it.
      if (inFace && !flag && word.find('=') == std::string::npos) {
        face += " " + word;  // a face name of several words
        continue;
      }
      inFace = false;
      if (word.starts_with("SIZE=")) {
        const std::optional<unsigned long long> size = NumberUpTo(std::string_view(word).substr(5), kLargestPointSize);
        // A size that does not read, or lies above 999, becomes 0 and is refused by the check
        // after the loop.
        points = size ? static_cast<INT>(*size) : 0;
      } else if (word.starts_with("COLOR=")) {
        // Hexadecimal with red in the lowest byte, so "COLOR=0000FF" is red.
        const std::optional<unsigned long long> bgr = NumberUpTo(std::string_view(word).substr(6), kHighestColor, 16);
        good = good && bgr.has_value();
        if (bgr) color = static_cast<COLORREF>(*bgr);
      } else if (word == "bold") {
        chosen.lfWeight = FW_BOLD;
      } else if (word == "italic") {
        chosen.lfItalic = 1;
      } else if (word == "underline") {
        chosen.lfUnderline = 1;
      } else if (word == "strikeout") {
        chosen.lfStrikeOut = 1;
      } else {
        good = false;
      }
    }
    if (!face.empty()) CopyTerminated(std::u16string_view(Utf8ToUtf16(face)), chosen.lfFaceName, LF_FACESIZE);
    // The name may come from the request, so FACE= can be left out if the font already had a face.
    if (!good || points <= 0 || chosen.lfFaceName[0] == 0) {
      out_ << "name the face and a size of 1 to 999 points, e.g. FACE=Arial SIZE=72 bold\n";
      continue;
    }
    // Pixels at 96 to the inch: 72 points give -96 and 12 points give -16. The minus sign asks for
    // that character height rather than a cell height.
    chosen.lfHeight = -MulDiv(points, 96, 72);
    font = chosen;
    // In tenths of a point, so 12 points are stored as 120.
    request.iPointSize = points * 10;
    // A typed colour is checked in any case, but without CF_EFFECTS it is then dropped.
    if (request.Flags & CF_EFFECTS) request.rgbColors = color;
    return true;
  }
}

void ConsoleHost::Execute(CDialog& dialog, const std::string& line) {
  CommandLine parsed = ParseCommandLine(line);
  const std::string& command = parsed.command;
  // Nothing to do, as RunModal prints the dialog after every command that leaves it open.
  if (command.empty() || command == "show") return;
  if (command == "help") {
    out_ << kHelp;
    return;
  }
  // These take no number, so they must be handled before the check for one. "escape" and "close"
  // do the same thing.
  if (command == "enter" || command == "escape" || command == "close") {
    if (command == "enter") PressEnter(dialog);
    if (command != "enter") PressEscape(dialog);
    return;
  }
  // A lone unknown word such as "foo" ends here, while "foo 5" gets as far as the table below.
  if (parsed.number.empty() || parsed.number.find_first_not_of("0123456789") != std::string::npos) {
    out_ << "unknown command or missing number; type help\n";
    return;
  }
  const auto limit = NumberLimits().find(command);
  if (limit == NumberLimits().end()) {
    out_ << "unknown command; type help\n";
    return;
  }
  const std::optional<unsigned long long> parsedNumber = NumberUpTo(parsed.number, limit->second);
  // The text holds nothing but digits by now, so a failure means that the number is too large, as
  // in "wait 3600001".
  if (!parsedNumber) {
    out_ << command << " takes a number from 0 to " << limit->second << ", not " << parsed.number << "\n";
    return;
  }
  const unsigned long long number = *parsedNumber;
  const std::string& rest = parsed.rest;
  // Ids fit an int by their limit. The number of "sysmenu" can reach UINT_MAX, which does not, so
  // that branch passes on number instead of id.
  int id = static_cast<int>(number);
  InputResult result = InputResult::NotApplicable;
  if (command == "click") {
    result = ClickControl(dialog, id);
  } else if (command == "type") {
    result = PasteText(dialog, id, TextArgument(rest));
  } else if (command == "select") {
    // The control may not exist. ItemIndex then just tries the text as a number, and SelectItem
    // gives the result that is reported.
    result = SelectItem(dialog, id, ItemIndex(dialog.GetDlgItem(id), Utf8ToUtf16(rest)));
  } else if ((command == "check" || command == "uncheck") && dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id))) {
    // In a list view the rest of the line names the row to check.
    result = SetItemChecked(dialog, id, ItemIndex(dialog.GetDlgItem(id), Utf8ToUtf16(rest)), command == "check");
  } else if (command == "check" || command == "uncheck") {
    // Any other control is checked as a whole, and the rest of the line is ignored.
    result = SetChecked(dialog, id, command == "check");
  } else if (command == "scroll") {
    // The rest must be exactly one of the words; even a blank after it makes it unknown.
    const auto code = ScrollWords().find(rest);
    if (code == ScrollWords().end()) {
      out_ << "scroll <id> lineup|linedown|pageup|pagedown|thumb|end\n";
      return;
    }
    result = ScrollControl(dialog, id, code->second);
  } else if (command == "draw") {
    result = DrawToFile(dialog, id, rest, out_);
  } else if (command == "sysmenu") {
    result = ChooseSystemCommand(dialog, static_cast<UINT>(number));
  } else {  // "wait", the last command of the table
    // A command added to the table without a branch of its own would end up here and be run as a
    // wait.
    AdvanceTimers(static_cast<DWORD>(number));
    result = InputResult::Done;
  }
  std::string problem = ResultText(result, id);
  if (!problem.empty()) out_ << problem << "\n";
}

void ConsoleHost::LabelChanged(const CWnd& label) {
  // Shows label changes as they happen during a command. Those made at other times appear in the
  // next listing instead.
  if (executing_ && label.IsWindowVisible()) out_ << "~ " << DescribeControlLine(label) << std::flush;
}

int ConsoleHost::ShowMessageBox(const MessageBoxCall& call) {
  std::vector<int> buttons = MessageBoxButtons(call.type);
  // The button shown in brackets, which an empty line chooses.
  int fallback = DefaultMessageBoxAnswer(call.type);
  out_ << "+-- message: " << Utf16ToUtf8(call.caption) << "\n";
  std::istringstream lines(Utf16ToUtf8(call.text));
  for (std::string text; std::getline(lines, text);) out_ << "| " << text << "\n";
  out_ << "+--";
  for (int button : buttons) out_ << " " << (button == fallback ? "[" + AnswerWord(button) + "]" : AnswerWord(button));
  out_ << "\n";
  std::string line;
  for (;;) {
    out_ << "? " << std::flush;
    if (!reader_(line)) {
      // With no more input nobody has agreed to the default, so the answer comes from
      // SafeMessageBoxAnswer instead of fallback.
      const int safe = SafeMessageBoxAnswer(call.type);
      out_ << "(end of input: " << AnswerWord(safe) << ")\n" << std::flush;
      return safe;
    }
    if (echo_) out_ << line << "\n";
    if (line.empty()) return fallback;
    const int answer = AnswerNamed(line);
    // AnswerNamed knows the words of all boxes, so the answer must also be one of this box's
    // buttons: "retry" to a yes/no question is asked again.
    if (answer != 0 && std::find(buttons.begin(), buttons.end(), answer) != buttons.end()) return answer;
    out_ << "answer one of the buttons shown\n";
  }
}
