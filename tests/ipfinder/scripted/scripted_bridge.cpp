// A status bridge whose exports answer from the test program's script; built
// with both exports, with mdns_narv only, and with neither.
#include "platform/win/types.h"
#include "tests/ipfinder/support/bridge_script.h"

#ifdef WITH_MDNS_NARV
D47_EXPORT int mdns_narv() { return ScriptedBridgeAnswer("mdns_narv"); }
#endif

#ifdef WITH_GET_ONLINE_DEVICE
D47_EXPORT int get_online_device() { return ScriptedBridgeAnswer("get_online_device"); }
#endif

// Something to export when neither is built in.
D47_EXPORT int scripted_bridge_version() { return 1; }
