/*
 * Parses a line-based text form of program resources and keeps the resulting strings, icons,
 * dialogs and bitmaps by module handle. ParseResourceText cuts each line into words and passes
 * them to the top-level or the dialog parser, depending on whether a DIALOG is open. The modules
 * go into one process-wide registry, which also remembers the program's own module and the current
 * one. LoadResourceString and FindDialogTemplate look in the current module, while LoadStringW
 * takes the module from its caller.
 */
#include "platform/ui/resources.h"

#include <memory>
#include <mutex>

#include "platform/gdi/sim/bitmap_resources.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

// The members are read and written with lock held.
struct ResourceRegistry {
  std::mutex lock;
  std::map<HINSTANCE, std::unique_ptr<ResourceModule>> modules;
  HINSTANCE program = nullptr;
  HINSTANCE current = nullptr;
  // Handles are plain numbers and not addresses: the first module gets 0x10000, the next 0x20000.
  // Starting above zero keeps them apart from null.
  uintptr_t nextHandle = 0x10000;
};

// Built on the first call, so it is ready even for code that registers resources during static
// initialisation.
ResourceRegistry& Registry() {
  static ResourceRegistry registry;
  return registry;
}

// Splits one statement into words; a quoted word keeps its spaces and has
// its escapes resolved. False on an unterminated quote or unknown escape.
bool Tokenize(std::string_view line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    std::string word;
    // An unquoted word runs to the next blank, and a quote inside it is an ordinary character.
    // After a closing quote no blank is needed: "a"b gives the two words a and b.
    if (c != '"') {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      words.push_back(word);
      continue;
    }
    ++i;
    bool closed = false;
    while (i < line.size()) {
      char q = line[i++];
      if (q == '"') {
        closed = true;
        break;
      }
      if (q != '\\') {
        word += q;
        continue;
      }
      // A backslash as the last character has nothing to escape.
      if (i >= line.size()) return false;
      switch (line[i++]) {
        case '\\': word += '\\'; break;
        case '"': word += '"'; break;
        case 'n': word += '\n'; break;
        case 'r': word += '\r'; break;
        case 't': word += '\t'; break;
        default: return false;
      }
    }
    if (!closed) return false;
    words.push_back(word);
  }
  return true;
}

std::optional<int> Number(const std::string& word) {
  // Nine digits at most keep the value within an int, as 999999999 is below 2147483647. Signs are
  // refused below because they are not digits.
  if (word.empty() || word.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<ControlKind> KindByName(const std::string& name) {
  static const std::map<std::string, ControlKind> kinds = {
      {"STATIC", ControlKind::Static},     {"BUTTON", ControlKind::Button},
      {"CHECKBOX", ControlKind::CheckBox}, {"RADIO", ControlKind::Radio},
      {"EDIT", ControlKind::Edit},         {"COMBOBOX", ControlKind::ComboBox},
      {"IPADDRESS", ControlKind::IpAddress}, {"LISTVIEW", ControlKind::ListView},
      {"PROGRESS", ControlKind::Progress}, {"GROUPBOX", ControlKind::GroupBox},
      {"LISTBOX", ControlKind::ListBox},   {"SCROLLBAR", ControlKind::ScrollBar},
      {"OWNERDRAW", ControlKind::OwnerDraw}};
  auto it = kinds.find(name);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

std::optional<DWORD> StyleByName(const std::string& name) {
  static const std::map<std::string, DWORD> styles = {
      {"HIDDEN", kControlHidden},     {"DISABLED", kControlDisabled}, {"GROUP", kControlGroup},
      {"NOTIFY", kControlNotify},     {"READONLY", kControlReadOnly}, {"PASSWORD", kControlPassword},
      {"DEFAULT", kControlDefault}};
  auto it = styles.find(name);
  if (it == styles.end()) return std::nullopt;
  return it->second;
}

bool ParseControl(const std::vector<std::string>& w, DialogTemplate& dialog) {
  // The words are CONTROL, id, kind and text, followed by SIZE, AT and style words in any order.
  if (w.size() < 4) return false;
  auto id = Number(w[1]);
  auto kind = KindByName(w[2]);
  if (!id || !kind) return false;
  ControlTemplate control;
  control.id = *id;
  control.kind = *kind;
  control.text = Utf8ToUtf16(w[3]);
  for (size_t i = 4; i < w.size(); ++i) {
    if (w[i] == "SIZE") {
      // Both numbers must lie inside the line: with SIZE at index 4, at least seven words are
      // needed.
      auto width = i + 2 < w.size() ? Number(w[i + 1]) : std::nullopt;
      auto height = i + 2 < w.size() ? Number(w[i + 2]) : std::nullopt;
      if (!width || !height) return false;
      control.width = *width;
      control.height = *height;
      // Skips the two numbers; the loop's own step then passes the keyword.
      i += 2;
      continue;
    }
    if (w[i] == "AT") {
      if (i + 4 >= w.size()) return false;
      std::optional<int> at[4];
      for (size_t k = 0; k < 4; ++k) at[k] = Number(w[i + 1 + k]);
      if (!at[0] || !at[1] || !at[2] || !at[3]) return false;
      // The line gives a corner and a size, but two corners are stored: AT 10 20 30 40 becomes
      // {10, 20, 40, 60}. Two nine-digit numbers still add up within an int.
      control.position = {*at[0], *at[1], *at[0] + *at[2], *at[1] + *at[3]};
      i += 4;
      continue;
    }
    auto style = StyleByName(w[i]);
    if (!style) return false;
    control.style |= *style;
  }
  // Added once the whole line has been understood, so a bad line leaves no half-read control
  // behind.
  dialog.controls.push_back(control);
  return true;
}

// One statement inside DIALOG ... END.
bool ParseDialogStatement(const std::vector<std::string>& w, DialogTemplate& dialog) {
  // There is at least one word, because ParseResourceText skips empty lines.
  const std::string& key = w[0];
  if (key == "CAPTION" && w.size() == 2) {
    dialog.caption = Utf8ToUtf16(w[1]);
    return true;
  }
  if (key == "FONT" && w.size() == 3) {
    auto points = Number(w[1]);
    if (!points) return false;
    dialog.fontPoints = *points;
    dialog.fontFace = Utf8ToUtf16(w[2]);
    return true;
  }
  if (key == "SIZE" && w.size() == 3) {
    auto width = Number(w[1]);
    auto height = Number(w[2]);
    if (!width || !height) return false;
    dialog.width = *width;
    dialog.height = *height;
    return true;
  }
  if (key == "STYLE") {
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i] != "SYSMENU") return false;
      dialog.systemMenu = true;
    }
    return true;
  }
  if (key == "CONTROL") return ParseControl(w, dialog);
  if (key == "ITEM" && w.size() == 3) {
    auto id = Number(w[1]);
    if (!id) return false;
    // Repeated ITEM lines for one id append in the order of the text. The id is not compared with
    // the controls declared so far.
    dialog.items[*id].push_back(Utf8ToUtf16(w[2]));
    return true;
  }
  // A known keyword with the wrong number of words ends up here as well.
  return false;
}

// BITMAP <id> <width> <height> and one RRGGBB word per pixel.
bool ParseBitmap(const std::vector<std::string>& w, ResourceModule& module) {
  if (w.size() < 4) return false;
  auto id = Number(w[1]);
  auto width = Number(w[2]);
  auto height = Number(w[3]);
  if (!id || !width || !height || *width == 0 || *height == 0) return false;
  // Multiplied in 64 bits, since two nine-digit numbers would overflow an int. The four leading
  // words do not count, so a 2 by 3 bitmap needs ten words in all.
  if (static_cast<uint64_t>(*width) * static_cast<uint64_t>(*height) != w.size() - 4) return false;
  BitmapTemplate bitmap{*width, *height, {}};
  for (size_t i = 4; i < w.size(); ++i) {
    const std::string& word = w[i];
    // stoul would throw on a word without digits and would accept a sign or a 0x prefix; this
    // check rules out all of these.
    if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    unsigned long rgb = std::stoul(word, nullptr, 16);
    // Each cast keeps the lowest byte of the shifted value: FF8000 gives red 0xFF, green 0x80 and
    // blue 0.
    bitmap.pixels.push_back(RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
  }
  module.bitmaps[static_cast<UINT>(*id)] = std::move(bitmap);
  return true;
}

// One statement outside a dialog; opens `dialog` on DIALOG.
bool ParseTopStatement(const std::vector<std::string>& w, ResourceModule& module,
                       std::optional<DialogTemplate>& dialog) {
  const std::string& key = w[0];
  if ((key == "STRING" || key == "ICON") && w.size() == 3) {
    auto id = Number(w[1]);
    if (!id) return false;
    auto& table = key == "STRING" ? module.strings : module.icons;
    // A later statement with the same id replaces the earlier text.
    table[static_cast<UINT>(*id)] = Utf8ToUtf16(w[2]);
    return true;
  }
  if (key == "BITMAP") return ParseBitmap(w, module);
  if (key == "DIALOG" && w.size() == 2) {
    auto id = Number(w[1]);
    if (!id) return false;
    // From the next line on, ParseResourceText sends statements to ParseDialogStatement until END.
    dialog.emplace();
    dialog->id = static_cast<UINT>(*id);
    return true;
  }
  return false;
}

}  // namespace

ResourceParseResult ParseResourceText(std::string_view text) {
  ResourceModule module;
  std::optional<DialogTemplate> dialog;
  int lineNumber = 0;
  size_t start = 0;
  // The comparison includes the end of the text, so empty text counts as one empty line, and text
  // ending in a newline has an empty last line. The last line moves start past the end, which
  // stops the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::vector<std::string> words;
    if (!Tokenize(line, words)) return {std::nullopt, lineNumber};
    // Comments are recognised after the split, so quoted words in them must be well formed too. An
    // empty quoted first word yields the string's closing zero here, and the parsers then refuse
    // it.
    if (words.empty() || words[0][0] == '#') continue;
    bool ok;
    if (!dialog) {
      ok = ParseTopStatement(words, module, dialog);
    } else if (words[0] == "END" && words.size() == 1) {
      // std::move is just a cast, so the id is still intact when it is read as the key. A second
      // dialog with the same id replaces the first.
      module.dialogs[dialog->id] = std::move(*dialog);
      dialog.reset();
      ok = true;
    } else {
      ok = ParseDialogStatement(words, *dialog);
    }
    if (!ok) return {std::nullopt, lineNumber};
  }
  // A dialog without its END is reported at the last line.
  if (dialog) return {std::nullopt, lineNumber};
  return {std::move(module), 0};
}

namespace {

// The caller must hold the registry's lock: it is not taken here, and a std::mutex cannot be
// locked twice by one thread. A module already stored under the handle is destroyed and replaced
// as a whole, not merged.
void StoreModule(HINSTANCE handle, ResourceModule module) {
  // Done before the module is moved from below, while its bitmaps are still there to read.
  for (const auto& [id, bitmap] : module.bitmaps) {
    RegisterBitmapResource(handle, id, bitmap.width, bitmap.height, bitmap.pixels);
  }
  Registry().modules[handle] = std::make_unique<ResourceModule>(std::move(module));
}

}  // namespace

HINSTANCE RegisterResourceModule(ResourceModule module) {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  auto handle = reinterpret_cast<HINSTANCE>(r.nextHandle);
  r.nextHandle += 0x10000;
  StoreModule(handle, std::move(module));
  return handle;
}

BOOL RegisterModuleResources(HINSTANCE module, std::string_view text) {
  auto parsed = ParseResourceText(text);
  // Parsing comes before the lock, and a failure leaves whatever the handle had before.
  if (module == nullptr || !parsed.module) return FALSE;
  std::lock_guard guard(Registry().lock);
  StoreModule(module, std::move(*parsed.module));
  return TRUE;
}

HINSTANCE RegisterProgramResources(std::string_view text) {
  auto parsed = ParseResourceText(text);
  // Text that does not parse still yields a handle, to an empty module in which lookups find
  // nothing. RegisterResourceModule takes the lock itself, so it has to be called before the guard
  // below.
  HINSTANCE handle = RegisterResourceModule(parsed.module ? std::move(*parsed.module) : ResourceModule{});
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  r.program = handle;
  r.current = handle;
  return handle;
}

HINSTANCE LoadResourceModuleW(LPCWSTR path) {
  const auto host = MapWindowsPath(path);
  // A path that cannot be mapped and a file that cannot be read end in the same error; text that
  // does not parse gets one of its own.
  const auto text = host ? ReadHostFile(*host) : std::nullopt;
  if (!text) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  auto parsed = ParseResourceText(*text);
  if (!parsed.module) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return RegisterResourceModule(std::move(*parsed.module));
}

BOOL FreeResourceModule(HINSTANCE module) {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  // The program's own module cannot be freed. It is tested first, so that erase does not run for
  // it.
  if (module == r.program || r.modules.erase(module) == 0) return FALSE;
  // Lookups fall back to the program's resources instead of using a handle that no longer has a
  // module.
  if (r.current == module) r.current = r.program;
  return TRUE;
}

// The answer points into the registry and is used after the lock is released. It lasts until the
// module is freed, replaced under the same handle or dropped by the reset.
const ResourceModule* FindResourceModule(HINSTANCE module) {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  auto it = r.modules.find(module);
  return it == r.modules.end() ? nullptr : it->second.get();
}

HINSTANCE AfxGetInstanceHandle() {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  return r.program;
}

HINSTANCE AfxGetResourceHandle() {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  return r.current;
}

void AfxSetResourceHandle(HINSTANCE module) {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  // The handle is not looked up here; with an unknown one, LoadResourceString answers an empty
  // string and FindDialogTemplate null.
  r.current = module;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax) {
  const ResourceModule* found = FindResourceModule(module);
  if (!found || !buffer || bufferMax <= 0) return 0;
  auto it = found->strings.find(id);
  if (it == found->strings.end()) {
    // An unknown id empties the buffer, whereas an unknown module leaves it untouched.
    buffer[0] = 0;
    return 0;
  }
  // One place is kept for the closing zero: with bufferMax 5, a text of seven characters is cut to
  // four, and 4 is returned.
  int count = static_cast<int>(std::min<size_t>(it->second.size(), static_cast<size_t>(bufferMax - 1)));
  it->second.copy(buffer, static_cast<size_t>(count));
  // copy writes no closing zero of its own.
  buffer[count] = 0;
  return count;
}

std::u16string LoadResourceString(UINT id) {
  // The inner call has released the lock before FindResourceModule takes it again.
  const ResourceModule* found = FindResourceModule(AfxGetResourceHandle());
  if (!found) return {};
  auto it = found->strings.find(id);
  return it == found->strings.end() ? std::u16string() : it->second;
}

// The template belongs to the registry, so the pointer lasts no longer than its module.
const DialogTemplate* FindDialogTemplate(UINT id) {
  const ResourceModule* found = FindResourceModule(AfxGetResourceHandle());
  if (!found) return nullptr;
  auto it = found->dialogs.find(id);
  return it == found->dialogs.end() ? nullptr : &it->second;
}

void ResetResourcesForTesting() {
  auto& r = Registry();
  std::lock_guard guard(r.lock);
  // nextHandle is not set back, so a handle kept from before the reset is not given out again to a
  // new module.
  r.modules.clear();
  r.program = nullptr;
  r.current = nullptr;
}
