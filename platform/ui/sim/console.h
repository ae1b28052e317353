// The console front end: lets a person use a dialog program from a
// terminal. It shows the active dialog's title and its visible controls with
// their ids, texts and states, and reads commands, one a line, from the
// keyboard or a script:
//   click <id>            type <id> <text>      select <id> <item text or index>
// ("type" enters the whole text as one change, as a paste does)
//   check <id>            uncheck <id>          enter    escape    close
//   scroll <id> lineup|linedown|pageup|pagedown|thumb|end
//   draw <id> <file.ppm>  (an owner-drawn control's picture)
//   sysmenu <command>     wait <milliseconds>   show     help
// A number beyond what its command takes (an id beyond an int, a wait beyond
// an hour) is refused with one line rather than wrapped into another.
// A message box shows its text and reads the answer (ok, cancel, yes or y,
// no or n, abort, retry, ignore; an empty line takes the default button).
// At the end of the input nobody is there to answer: the box takes its safe
// answer, never its default button.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/ui/sim/host.h"

class ConsoleHost : public UiHost {
 public:
  // The reader answers false at the end of the input; a dialog still open
  // then is cancelled. With `echo` each line read is written back, so that
  // the transcript of a script reads like a session.
  using LineReader = std::function<bool(std::string&)>;
  ConsoleHost(LineReader reader, std::ostream& out, bool echo);

  void RunModal(CDialog& dialog) override;
  int ShowMessageBox(const MessageBoxCall& call) override;
  // A form on the console: "FACE=<name> SIZE=<points> [bold] [italic]
  // [underline] [strikeout] [COLOR=<hex>]"; an empty line cancels.
  bool ChooseFont(CHOOSEFONTW& request) override;
  // One command on a dialog outside a modal loop, as the loop runs it.
  void ExecuteCommand(CDialog& dialog, const std::string& line);
  // While a command runs, a visible label's new text is shown at once, so
  // that a long exchange is not silent.
  void LabelChanged(const CWnd& label) override;

 private:
  void Execute(CDialog& dialog, const std::string& line);
  LineReader reader_;
  std::ostream& out_;
  bool echo_;
  bool executing_ = false;
};

// The dialog as the console shows it: the title, then one visible control
// a line.
std::string DescribeDialog(const CDialog& dialog);

// Reads one line from a descriptor a byte at a time, so that nothing after
// the line is taken from it: a program that replaces this one reads on
// where it stopped. False at the end of the input.
bool ReadLineUnbuffered(int fd, std::string& line);
