// Render jobs on one machine take turns, from the start to the end of a
// document. The page files in the Temp folder, the settings file and the
// print log are named the same for every job of the machine, and the page
// settings written at the start of a page are read back when it is
// assembled; two jobs at once would write into each other's pages. The
// turn is a machine-wide mutex, so jobs of other processes wait for it too.
#pragma once

// The machine-wide mutex's name.
inline constexpr char16_t kJobTurnMutex[] = u"Global\\D4710LW render job";

// Waits for the machine's turn unless this process holds it already. A
// machine that cannot give the mutex (its lock folder cannot be written)
// prints without one, as it did before turns were taken.
void TakeJobTurn();

// Gives the turn up when this process holds it.
void EndJobTurn();
