// Linked into a program that is built as a 32-bit program: from its start
// it sees the machine as such a program does.
#include "platform/win/sim/process_view.h"

namespace {

const bool kViewSet = [] {
  SetProcess32BitView(true);
  return true;
}();

}  // namespace
