/*
 * Runs ipfinder::FindPrinters against scripted status bridges placed in folders under a simulated
 * machine root. Each run sets the script behind TheBridgeScript and creates a virtual clock before
 * the finder starts, then compares the returned text and the calls the script recorded with what
 * is expected. The table of cases also checks the recorded pauses and that the bridge library was
 * unloaded again.
 */
#include "ipfinder/address_finder.h"

#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tests/ipfinder/support/bridge_script.h"
#include "tests/status/support/built_files.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

class AddressFinder : public ::testing::Test {
 protected:
  void SetUp() override { TheBridgeScript() = BridgeScript{}; }

  // Runs the finder as if it were installed in `folder`, with the built
  // file `bridge` beside it as "NARV_STATUS.dll" (none when empty).
  // Answers why the finder did not search, empty when it did.
  std::string Run(const std::filesystem::path& folder, const std::string& bridge) {
    std::filesystem::create_directories(folder);
    if (!bridge.empty()) PlaceBuiltFile(bridge, folder, "NARV_STATUS.dll");
    // The executable itself is not created: its path only tells the finder which folder to look
    // in.
    return ipfinder::FindPrinters(Utf16ToUtf8(HostPathToWindows(folder / "D4710LW_IPFINDER.exe")));
  }

  bool BridgeStillLoaded(const std::filesystem::path& folder) const {
    // RTLD_NOLOAD gives a handle only if the library is already in the process and does not load
    // it. That handle adds a reference, which dlclose has to drop or this check would itself keep
    // the library loaded.
    void* library = dlopen((folder / "NARV_STATUS.dll").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);
    return library != nullptr;
  }

  ScopedMachineRoot root;
  // Initialized from root, so it has to stay declared after it.
  std::filesystem::path folder = root.path() / "C" / "print" / "net";
};

using Calls = std::vector<std::string>;
using Pauses = std::vector<DWORD>;

TEST_F(AddressFinder, SearchesOnceAndRetriesTheOnlineQueryWhileNothingIsFound) {
  struct Case {
    const char* what;
    std::string bridge;
    int mdns;
    std::deque<int> online;
    Calls calls;
    Pauses pauses;
    std::string failure;  // the start of what the finder answers
    DWORD failureError = ERROR_UNHANDLED_EXCEPTION;
  };
  const std::string query = "get_online_device";
  const std::string lacks = "the status bridge C:\\print\\net\\";
  // A pause of 2000 follows each online answer of 0: {0, 2} gives two queries and one pause. Three
  // zeros end the search, so the 4 queued behind them is never fetched. The 1 queued behind a
  // failed discovery likewise shows that no query follows a failure.
  const Case cases[] = {
      {"no bridge file", "", 0, {}, {}, {}, "cannot load the status bridge C:\\print\\net\\1\\NARV_STATUS.dll"},
      {"bridge without the exports", "ipfinder_scripted_bridge_no_exports.dll", 0, {}, {}, {},
       lacks + "2\\NARV_STATUS.dll lacks mdns_narv or get_online_device"},
      {"bridge without get_online_device", "ipfinder_scripted_bridge_mdns_only.dll", 0, {}, {}, {},
       lacks + "3\\NARV_STATUS.dll lacks mdns_narv or get_online_device"},
      {"discovery finds printers", "ipfinder_scripted_bridge.dll", 1, {}, {"mdns_narv"}, {}, ""},
      {"nothing found at all", "ipfinder_scripted_bridge.dll", 0, {0, 0, 0, 4}, {"mdns_narv", query, query, query},
       {2000, 2000, 2000}, ""},
      {"found on the second query", "ipfinder_scripted_bridge.dll", 0, {0, 2}, {"mdns_narv", query, query}, {2000},
       ""},
      // A bridge answers below 0 when its component failed or cannot be
      // loaded: nothing was searched, or what was found was not listed.
      {"discovery fails", "ipfinder_scripted_bridge.dll", -1, {1}, {"mdns_narv"}, {},
       "the status component behind C:\\print\\net\\7\\NARV_STATUS.dll failed in mdns_narv: the search did not "
       "complete and its list of printers is not up to date"},
      {"no component to search with", "ipfinder_scripted_bridge.dll", -1, {1}, {"mdns_narv"}, {},
       "the status bridge C:\\print\\net\\8\\NARV_STATUS.dll cannot load its status component: nothing was "
       "searched",
       ERROR_MOD_NOT_FOUND},
      {"the online query fails", "ipfinder_scripted_bridge.dll", 0, {0, -1, 1}, {"mdns_narv", query, query},
       {2000},
       "the status component behind C:\\print\\net\\9\\NARV_STATUS.dll failed in get_online_device: the search "
       "did not complete and its list of printers is not up to date"},
  };
  int run = 0;
  for (const Case& c : cases) {
    // Folders are numbered from 1 in table order and the expected messages contain that number, so
    // inserting or moving a case changes the paths they must name.
    const std::filesystem::path runFolder = folder / std::to_string(++run);
    TheBridgeScript() = BridgeScript{{{"mdns_narv", {c.mdns}}, {query, c.online}}, {}, c.failureError};
    VirtualClock clock;

    EXPECT_EQ(Run(runFolder, c.bridge), c.failure) << c.what;

    EXPECT_EQ(TheBridgeScript().calls, c.calls) << c.what;
    EXPECT_EQ(clock.Sleeps(), c.pauses) << c.what;
    EXPECT_FALSE(BridgeStillLoaded(runFolder)) << c.what;
  }
}

TEST_F(AddressFinder, GivesUpWhenTheBridgePathWouldNotFitAPathBuffer) {
  // "C:\" and two folder names: 242 characters leave room for
  // "\NARV_STATUS.dll", 243 do not.
  for (const size_t length : {242u, 243u}) {
    TheBridgeScript() = BridgeScript{{{"mdns_narv", {1}}}, {}};
    VirtualClock clock;
    // The drive prefix takes 3 characters, the first name 200 and the separator 1, which leaves
    // length - 204, or 38 for 242. With the 16 of "\NARV_STATUS.dll" the path has 258 characters
    // and is accepted; at 259 it is refused.
    const std::filesystem::path deep = root.path() / "C" / std::string(200, 'x') / std::string(length - 204, 'y');
    ASSERT_EQ(HostPathToWindows(deep).size(), length);

    const std::string failure = Run(deep, "ipfinder_scripted_bridge.dll");

    EXPECT_EQ(TheBridgeScript().calls, length == 242 ? Calls{"mdns_narv"} : Calls{}) << length;
    EXPECT_EQ(failure.starts_with("no path to the status bridge NARV_STATUS.dll beside C:\\"), length == 243)
        << failure;
  }
}

}  // namespace
