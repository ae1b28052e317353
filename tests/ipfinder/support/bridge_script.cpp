/*
 * Records every call of a scripted export and answers it from that export's own queue; a negative
 * answer also sets the script's last error.
 */
#include "tests/ipfinder/support/bridge_script.h"

BridgeScript& TheBridgeScript() {
  static BridgeScript script;
  return script;
}

int ScriptedBridgeAnswer(const std::string& exportName) {
  BridgeScript& script = TheBridgeScript();
  script.calls.push_back(exportName);
  std::deque<int>& answers = script.answers[exportName];
  if (answers.empty()) return 0;
  const int answer = answers.front();
  answers.pop_front();
  if (answer < 0) SetLastError(script.failureError);
  return answer;
}
