// Windows of the class library: the command routing base and the window
// with the state every control and dialog shares (id, text, enabled,
// visible, focus, timers). Nothing is drawn: a window is its state, which
// tests and the console front end read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/win/types.h"

// Notification codes a control sends its dialog.
constexpr int BN_CLICKED = 0;
constexpr int STN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_CHANGE = 0x0300;
constexpr int LBN_SELCHANGE = 1;
constexpr int LVN_ITEMCHANGED = -101;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

constexpr UINT SC_CLOSE = 0xF060;

class CDC;
class CFont;

class CObject {
 public:
  virtual ~CObject() = default;
};

// Holds the message map: which handler runs for which notification of which
// control. The map is filled in the constructor of the class that owns the
// handlers; a derived class's entries come after, and the first match wins.
class CCmdTarget : public CObject {
 public:
  // Runs the handler mapped to (code, id); false when there is none.
  bool OnCmdMsg(int id, int code);

 protected:
  template <class T>
  void MapCommand(int code, int id, void (T::*handler)()) {
    T* self = static_cast<T*>(this);
    commandMap_.push_back({code, id, [self, handler] { (self->*handler)(); }});
  }

 private:
  struct Entry {
    int code;
    int id;
    std::function<void()> handler;
  };
  std::vector<Entry> commandMap_;
};

// What a user's action on a control came to; the console reports it.
enum class InputResult { Done, NoSuchControl, Hidden, Disabled, ReadOnly, NotApplicable, NoDialog };

class CWnd : public CCmdTarget {
 public:
  CWnd(CWnd* parent, int id, std::u16string text, DWORD style);
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return reinterpret_cast<HWND>(const_cast<CWnd*>(this)); }
  CWnd* GetParent() const { return parent_; }
  // Answers the previous parent.
  CWnd* SetParent(CWnd* parent) { return std::exchange(parent_, parent); }
  int GetDlgCtrlID() const { return id_; }
  DWORD GetStyle() const { return style_; }

  virtual void SetWindowTextW(std::u16string_view text);
  std::u16string GetWindowTextW() const;
  int GetWindowTextLengthW() const;
  // Both answer the previous state, as the platform does.
  BOOL EnableWindow(BOOL enable);
  BOOL ShowWindow(int command);
  BOOL IsWindowEnabled() const { return enabled_; }
  BOOL IsWindowVisible() const { return visible_; }
  CWnd* SetFocus();
  // Nothing is drawn without a screen; kept so that callers read as usual.
  void Invalidate(BOOL erase = TRUE);
  // The font the window's text is shown in; null for the system's.
  void SetFont(CFont* font, BOOL = TRUE) { font_ = font; }
  CFont* GetFont() const { return font_; }
  // Asked by a child (or the dialog itself) before it is painted: sets the
  // text colours on dc and answers the brush to fill with, null for the
  // library's default.
  virtual HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }
  // Only the size is kept: there is no screen to place the window on.
  BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  // The client area, from (0, 0) to the window's size.
  void GetClientRect(LPRECT rect) const;

  // Timers fall due on the platform clock: the message queue brings them
  // as WM_TIMER, and a host lets them fire while it waits (sim/host.h).
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);
  virtual void OnTimer(UINT_PTR id);

  int MessageBoxW(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = 0);

  // The user's actions; the free functions of input.h check that the
  // control is there, shown and enabled before calling these.
  virtual InputResult OnUserClick();
  virtual InputResult OnUserType(std::u16string_view text);
  // A paste replaces the whole text in one change; where a control has no
  // paste of its own it is typing.
  virtual InputResult OnUserPaste(std::u16string_view text);
  virtual InputResult OnUserSelect(int index);

  // A message dispatched or sent to the window, other than WM_TIMER.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // A child's notification, as WM_COMMAND brings it to the parent.
  virtual void OnChildNotify(int id, int code);
  // Where the template places the control, in dialog units.
  void SetTemplatePosition(RECT position) { position_ = position; }
  RECT TemplatePosition() const { return position_; }

  // The window that has the focus among this window's children.
  CWnd* GetFocusedChild() const { return focus_; }

 protected:
  void NotifyParent(int code);
  // Only the text, without the notification an edit sends.
  void StoreText(std::u16string_view text) { text_ = text; }

 private:
  CWnd* parent_;
  int id_;
  std::u16string text_;
  DWORD style_;
  BOOL enabled_;
  BOOL visible_;
  CWnd* focus_ = nullptr;
  RECT position_{};
  int width_ = 0;
  int height_ = 0;
  CFont* font_ = nullptr;
};
