#pragma once
// The file a simulated keyboard keeps its tables in. Text, one item a line:
//   version <hex bytes>
//   light <261 hex bytes>
//   counters <87 decimal numbers>
//   record <index 0..173> <hex bytes of its reports, 64 each>
// Lines that do not parse are skipped.
#include <cstdint>
#include <string>

#include "simulator/tables.h"

namespace pavo::sim {

// The most a state file may hold. The largest state written is about
// 27.6 MB: all 174 key records macros of the longest data length (65535
// bytes, in 1237 reports of 128 hex digits each); the version, light and
// counter lines add under 2 KB. This leaves more than twice that.
constexpr std::int64_t kMaxStateFileBytes = 64 * 1024 * 1024;

enum class LoadResult { loaded, missing, unreadable };

// Reads the items the file holds into state. unreadable (error set) when the
// file exists but cannot be read, or is no regular file (a pipe, a device, a
// folder; a link counts as what it leads to), or holds more than
// kMaxStateFileBytes; state is then untouched. Never waits on the file.
LoadResult loadState(const std::string& file, KeyboardState& state, std::string* error = nullptr);

// Writes the whole state to a new file beside it (a name of its own, made
// exclusively, with the old file's permissions), synced, then renamed over
// the old one. False (error set) when any step fails: the old file is then as
// it was and the new one is removed. A name that is, or links to, anything
// but a regular file is not replaced: false (error set) at once.
bool saveState(const std::string& file, const KeyboardState& state, std::string* error = nullptr);

}  // namespace pavo::sim
