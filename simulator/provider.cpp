/*
 * Turns the PAVO_KEYBOARD, PAVO_SIM_FAULTS and PAVO_KEYBOARD_STATE variables into a Provider of
 * simulated keyboards and shows those keyboards as HID interfaces. productIds parses the id list.
 * providerFromEnvironment builds one Keyboard per id, and every keyboard shares one Faults value.
 * EnvironmentSource wraps all of this as a registry plug-in. Provider keeps its keyboards under
 * its own lock and hands out copies of the list, so list and open query each keyboard without
 * holding that lock. Opening a listed path gives a Session bound to that keyboard, and faults can
 * add decoy or failing entries or refuse opens.
 */
#include "simulator/provider.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "simulator/hex.h"
#include "simulator/session.h"

namespace pavo::sim {
namespace {

constexpr std::string_view kPrefix = "simulated";
// A parsed id must equal one of these exactly to be kept.
constexpr int kProducts[] = {0x503a, 0x513a, 0x523a, 0x533a};
constexpr const char* kAccepted = "simulated:<id>[,<id>...] with <id> 503a, 513a, 523a or 533a";

// The product ids of a PAVO_KEYBOARD value ("simulated" alone: 503a). Ids
// that are none of the keyboard's are reported and left out.
std::vector<int> productIds(std::string_view choice) {
  std::vector<int> ids;
  // Without the prefix the result is empty and nothing is printed, which providerFromEnvironment
  // turns into a null provider.
  if (choice.substr(0, kPrefix.size()) != kPrefix) return ids;
  std::string_view rest = choice.substr(kPrefix.size());
  if (rest.empty()) return {0x503a};
  // Any text after the prefix that does not start with a colon, such as "simulatedx", gives an
  // empty result silently.
  if (rest[0] != ':') return ids;
  rest.remove_prefix(1);
  bool listed = false;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view id = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (id.empty()) continue;  // an extra comma
    listed = true;
    int value = 0;
    // Each id must be exactly four hex digits. A bad digit adds 0 so the loop can finish, but ok
    // stays false: "51g3" fails on g, and "513a" gives 0x513a.
    bool ok = id.size() == 4;
    for (char c : id) {
      int v = hexValue(c);
      if (v < 0) ok = false;
      value = value * 16 + std::max(v, 0);
    }
    bool known = false;
    for (int p : kProducts) known = known || p == value;
    // Duplicates are kept, so "simulated:503a,503a" makes two keyboards whose paths end in /0 and
    // /1.
    if (ok && known) ids.push_back(value);
    else
      std::fprintf(stderr, "pavo: PAVO_KEYBOARD: \"%.*s\" is not a product id of the keyboard (accepted: %s)\n",
                   int(id.size()), id.data(), kAccepted);
  }
  // listed stays false only when nothing but commas follows the colon, as in "simulated:,". Bad
  // ids have already been reported one by one.
  if (!listed)
    std::fprintf(stderr, "pavo: PAVO_KEYBOARD=\"%.*s\" lists no product id (accepted: %s)\n", int(choice.size()),
                 choice.data(), kAccepted);
  return ids;
}

// Gives "=value" for a set variable and "-" for an unset one, so an empty value and a missing one
// produce different keys.
std::string variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string("=") + v : std::string("-");
}

class EnvironmentSource : public hid::ProviderSource {
 public:
  bool claims(std::string_view choice) const override { return choice.substr(0, kPrefix.size()) == kPrefix; }
  std::string accepted() const override { return kAccepted; }
  std::string environmentKey() const override {
    return "PAVO_KEYBOARD_STATE" + variable("PAVO_KEYBOARD_STATE") + " PAVO_SIM_FAULTS" + variable("PAVO_SIM_FAULTS");
  }
  // The choice string is ignored and the environment is read again.
  std::vector<std::shared_ptr<hid::Provider>> make(std::string_view) override {
    if (auto p = providerFromEnvironment()) return {p};
    return {};
  }
};

}  // namespace

std::shared_ptr<Keyboard> Provider::addKeyboard(int productId, Faults faults, std::string stateFile) {
  std::lock_guard<std::mutex> guard(lock_);
  // The keyboard's number is its position in the list. It is taken under the lock, so concurrent
  // adds get distinct numbers and distinct paths.
  auto kb = std::make_shared<Keyboard>(productId, static_cast<int>(keyboards_.size()), faults,
                                       std::move(stateFile));
  keyboards_.push_back(kb);
  return kb;
}

std::vector<std::shared_ptr<Keyboard>> Provider::keyboards() const {
  std::lock_guard<std::mutex> guard(lock_);
  // Returns a copy so that callers can iterate without holding the lock.
  return keyboards_;
}

void Provider::list(std::vector<hid::Interface>& out) {
  for (auto& kb : keyboards()) {
    if (kb->unplugged()) continue;
    const Faults& f = kb->faults();
    // detail_fail puts an entry with an empty path ahead of the keyboard's own entry.
    if (f.detailFail) out.push_back({"", true});
    // Each decoy differs from the real path in one part: interface number, letter case, product id
    // or vendor id. All of them contain "#simulated/", so owns claims them, and open finds no
    // keyboard for them.
    if (f.decoys) {
      char pid[8];
      std::snprintf(pid, sizeof pid, "%04x", kb->productId() & 0xFFFF);
      std::string upper(pid);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out.push_back({std::string("hid#vid_0483&pid_") + pid + "&mi_00#simulated/decoy", false});
      out.push_back({"HID#VID_0483&PID_" + upper + "&MI_01#simulated/decoy", false});
      out.push_back({"hid#vid_0483&pid_543a&mi_01#simulated/decoy", false});
      out.push_back({std::string("hid#vid_0484&pid_") + pid + "&mi_01#simulated/decoy", false});
    }
    out.push_back({kb->path(), false});
  }
}

bool Provider::owns(const std::string& path) const {
  return path.find("#simulated/") != std::string::npos;
}

std::unique_ptr<hid::Device> Provider::open(const std::string& path) {
  for (auto& kb : keyboards()) {
    if (kb->path() != path) continue;
    // An unplugged keyboard or the held fault refuses the open with null, as does a path that
    // matches no keyboard.
    if (kb->unplugged() || kb->faults().held) return nullptr;
    return std::make_unique<Session>(kb);
  }
  return nullptr;
}

std::shared_ptr<Provider> providerFromEnvironment() {
  const char* which = std::getenv("PAVO_KEYBOARD");
  if (!which) return nullptr;
  std::vector<int> ids = productIds(which);
  if (ids.empty()) return nullptr;
  Faults faults;
  if (const char* f = std::getenv("PAVO_SIM_FAULTS")) {
    std::string error;
    // parseFaults leaves faults untouched on a bad string, so after the message the keyboards run
    // with no faults.
    if (!parseFaults(f, faults, &error)) std::fprintf(stderr, "pavo: PAVO_SIM_FAULTS: %s\n", error.c_str());
  }
  std::string state;
  if (const char* s = std::getenv("PAVO_KEYBOARD_STATE")) state = s;
  auto provider = std::make_shared<Provider>();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::string file = state;
    // The first keyboard uses the state file name as given and later ones append their position,
    // giving state, state.1, state.2. With no name, nothing is kept.
    if (!file.empty() && i > 0) file += "." + std::to_string(i);
    provider->addKeyboard(ids[i], faults, file);
  }
  return provider;
}

std::shared_ptr<hid::ProviderSource> environmentSource() { return std::make_shared<EnvironmentSource>(); }

}  // namespace pavo::sim
