// Resource modules: string tables, dialog templates with their dialog-init
// items, and icons, kept as data. A program registers its own resources at
// start-up; a resource-only library is a text file in the same form, loaded
// by path.
//
// Text form (UTF-8, one statement a line, "#" starts a comment line):
//   STRING <id> "<text>"
//   ICON <id> "<name>"
//   BITMAP <id> <width> <height> <RRGGBB>...   (width × height colours in
//                                              hex, top row first)
//   DIALOG <id>
//     CAPTION "<text>"
//     FONT <points> "<face>"
//     SIZE <width> <height>
//     STYLE <SYSMENU>...
//     CONTROL <id> <kind> "<text>" [HIDDEN] [DISABLED] [GROUP] [NOTIFY]
//             [READONLY] [PASSWORD] [DEFAULT] [SIZE <width> <height>]
//             [AT <x> <y> <width> <height>]
//     ITEM <control id> "<text>"
//   END
// Kinds: STATIC, BUTTON, CHECKBOX, RADIO, EDIT, COMBOBOX (a drop-down list),
// IPADDRESS, LISTVIEW, PROGRESS, GROUPBOX, LISTBOX, SCROLLBAR (vertical),
// OWNERDRAW (a button its dialog draws). AT places the control in dialog
// units. Quoted texts take the escapes
// \\ \" \n \r \t.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

enum class ControlKind {
  Static,
  Button,
  CheckBox,
  Radio,
  Edit,
  ComboBox,
  IpAddress,
  ListView,
  Progress,
  GroupBox,
  ListBox,
  ScrollBar,
  OwnerDraw
};

// Style bits of a control template.
enum : DWORD {
  kControlHidden = 0x01,
  kControlDisabled = 0x02,
  kControlGroup = 0x04,     // starts a group of radio buttons
  kControlNotify = 0x08,    // a label that reports clicks
  kControlReadOnly = 0x10,
  kControlPassword = 0x20,  // an edit that shows "*" for each character
  kControlDefault = 0x40,   // the default push button
};

struct ControlTemplate {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  std::u16string text;
  DWORD style = 0;
  // The client area in pixels; 0 x 0 where the template gives none.
  int width = 0;
  int height = 0;
  RECT position{};  // dialog units: left, top, right, bottom
};

struct DialogTemplate {
  UINT id = 0;
  std::u16string caption;
  std::u16string fontFace;
  int fontPoints = 0;
  int width = 0;
  int height = 0;
  bool systemMenu = false;
  std::vector<ControlTemplate> controls;
  // Dialog-init data: the items a list control starts with, by control id.
  std::map<int, std::vector<std::u16string>> items;
};

// A bitmap resource: width × height colours, top row first.
struct BitmapTemplate {
  LONG width = 0;
  LONG height = 0;
  std::vector<COLORREF> pixels;
};

struct ResourceModule {
  std::map<UINT, std::u16string> strings;
  std::map<UINT, std::u16string> icons;
  std::map<UINT, BitmapTemplate> bitmaps;
  std::map<UINT, DialogTemplate> dialogs;
};

// nullopt with the line number of the first statement that does not parse.
struct ResourceParseResult {
  std::optional<ResourceModule> module;
  int errorLine = 0;
};
ResourceParseResult ParseResourceText(std::string_view text);

// Makes a module known to the process and answers its handle; its bitmaps
// are then found by LoadBitmapW.
HINSTANCE RegisterResourceModule(ResourceModule module);
// The program's own resources: the instance handle of the class library.
HINSTANCE RegisterProgramResources(std::string_view text);
// The resources a library carries in its own file: they are found by the
// library's module handle. FALSE when the text does not parse.
BOOL RegisterModuleResources(HINSTANCE module, std::string_view text);
// A resource-only library at a Windows path; null (and the last error set)
// when the file is missing or does not parse.
HINSTANCE LoadResourceModuleW(LPCWSTR path);
// Forgets a module; the program's own resources stay.
BOOL FreeResourceModule(HINSTANCE module);
const ResourceModule* FindResourceModule(HINSTANCE module);

// The module further resources come from: the program's own until a
// language library takes its place.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Copies string `id` of the module with its terminator, cut to the buffer;
// answers the characters copied, 0 when the string is missing.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);
// String `id` of the current resource module, empty when missing.
std::u16string LoadResourceString(UINT id);
const DialogTemplate* FindDialogTemplate(UINT id);
