/*
 * Reads a comma-separated list of fault items, each a name with an optional ":argument", into a
 * Faults value. Items apply in order to a copy of the caller's faults, so a name given twice keeps
 * its last value and names left out keep their old values. Only when every item parses is the copy
 * written back.
 */
#include "simulator/faults.h"

#include "simulator/hex.h"

namespace pavo::sim {

bool parseFaults(std::string_view text, Faults& faults, std::string* error) {
  // Working on a copy means a failure part way through leaves the caller's faults untouched.
  Faults f = faults;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // Empty items are skipped, so "silent,,held" and a trailing comma are accepted.
    if (item.empty()) continue;
    std::size_t colon = item.find(':');
    std::string_view name = item.substr(0, colon);
    std::string_view arg = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    bool ok = true;
    // A flag must have no argument: "held" sets it, while "held:1" is refused.
    auto flag = [&](bool& b) { ok = arg.empty(); b = true; };
    // For example, "fail_write:3" sets failWrite to 3, while "fail_write:" or "fail_write:-1" is
    // refused.
    auto number = [&](int& n) { ok = parseNumber(arg, n); };
    if (name == "fail_write") number(f.failWrite);
    else if (name == "fail_read") number(f.failRead);
    else if (name == "unplug_after") number(f.unplugAfter);
    else if (name == "delay_ms") number(f.delayMs);
    else if (name == "silent") flag(f.silent);
    else if (name == "held") flag(f.held);
    else if (name == "bad_count") flag(f.badCount);
    else if (name == "bad_index") flag(f.badIndex);
    else if (name == "bad_type") flag(f.badType);
    else if (name == "no_end") flag(f.noEnd);
    else if (name == "short_table") flag(f.shortTable);
    else if (name == "decoys") flag(f.decoys);
    else if (name == "detail_fail") flag(f.detailFail);
    else ok = false;
    if (!ok) {
      // The message quotes the whole offending item, name and argument together.
      if (error) *error = "bad simulator fault \"" + std::string(item) + "\"";
      return false;
    }
  }
  faults = f;
  return true;
}

}  // namespace pavo::sim
