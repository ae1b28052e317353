// The folder of the running program, as the installer resolves its package
// from it.
#pragma once

#include <optional>
#include <string>

// The program's full path cut at its last backslash; nothing when the path
// does not fit the 260-character buffer it is read into, since a cut path
// would name another folder.
std::optional<std::u16string> ProgramFolder();
