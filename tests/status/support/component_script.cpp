/*
 * Keeps the single script, created on first use and shared by reference.
 */
#include "tests/status/support/component_script.h"

ComponentScript& TheComponentScript() {
  static ComponentScript script;
  return script;
}
