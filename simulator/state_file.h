#pragma once
// The file a simulated keyboard keeps its tables in. Text, one item a line:
//   version <hex bytes>
//   light <261 hex bytes>
//   counters <87 decimal numbers>
//   record <index 0..173> <hex bytes of its reports, 64 each>
// Lines that do not parse are skipped.
#include <string>

#include "simulator/tables.h"

namespace pavo::sim {

enum class LoadResult { loaded, missing, unreadable };

// Reads the items the file holds into state. unreadable (error set) when the
// file exists but cannot be read; state is then untouched.
LoadResult loadState(const std::string& file, KeyboardState& state, std::string* error = nullptr);

// Writes the whole state to a new file beside it (a name of its own, made
// exclusively, with the old file's permissions), synced, then renamed over
// the old one. False (error set) when any step fails: the old file is then as
// it was and the new one is removed.
bool saveState(const std::string& file, const KeyboardState& state, std::string* error = nullptr);

}  // namespace pavo::sim
