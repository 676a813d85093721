/*
 * Chooses which HID providers list the keyboard interfaces, then searches them. The choice lives
 * in one process-wide Selection guarded by a mutex: the registered sources, a test override flag,
 * and a key built from PAVO_KEYBOARD and each source's environment key as last applied. Every
 * search first calls refreshProviders. That call reinstalls the providers only when the key
 * changed or the sources were edited, then the HID layer searches the listed interfaces.
 */
#include "device/search.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/hid/hidraw.h"

namespace pavo::device {
namespace {

struct Selection {
  std::mutex lock;
  std::vector<std::shared_ptr<hid::ProviderSource>> sources;
  bool overridden = false;
  bool applied = false;
  std::string key;
};

// Never destroyed, like the HID registry: devices closed at exit may still
// reach it.
Selection& selection() {
  static Selection& s = *new Selection;
  return s;
}

std::string environmentKey(const Selection& s) {
  const char* which = std::getenv("PAVO_KEYBOARD");
  // "-" marks an unset variable and "=" a set one, so an empty value differs from no value. Each
  // source appends its own key on a new line, so a change in any source's environment also
  // triggers a new choice.
  std::string key = which ? std::string("=") + which : std::string("-");
  for (const auto& source : s.sources) key += "\n" + source->environmentKey();
  return key;
}

std::vector<std::shared_ptr<hid::Provider>> choose(const Selection& s) {
  const char* which = std::getenv("PAVO_KEYBOARD");
  if (!which || std::string_view(which) == "hidraw") return {std::make_shared<hid::HidrawProvider>()};
  for (const auto& source : s.sources) {
    // The first source that claims the value decides. If it yields an empty list, the loop stops
    // and falls through to the warning.
    if (!source->claims(which)) continue;
    auto list = source->make(which);
    if (!list.empty()) return list;
    break;
  }
  std::string accepted = "hidraw";
  for (const auto& source : s.sources) accepted += ", " + source->accepted();
  // refreshProviders calls choose only when the key changes, so this message appears once for each
  // distinct setting.
  std::fprintf(stderr,
               "pavo: PAVO_KEYBOARD=\"%s\" names no keyboard this program can use (accepted: %s); "
               "looking for connected keyboards instead\n",
               which, accepted.c_str());
  return {std::make_shared<hid::HidrawProvider>()};
}

}  // namespace

void addProviderSource(std::shared_ptr<hid::ProviderSource> source) {
  if (!source) return;
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  s.sources.push_back(std::move(source));
  // Clearing applied makes the next refresh choose again even when the environment is unchanged.
  s.applied = false;
}

void setProviderSources(std::vector<std::shared_ptr<hid::ProviderSource>> sources) {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  s.sources = std::move(sources);
  s.applied = false;
}

void overrideProviders(std::vector<std::shared_ptr<hid::Provider>> providers) {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  s.overridden = true;
  // The providers are installed directly, and refreshProviders does nothing until
  // clearProviderOverride.
  hid::setProviders(std::move(providers));
}

void clearProviderOverride() {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  s.overridden = false;
  s.applied = false;
}

void refreshProviders() {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.overridden) return;
  std::string key = environmentKey(s);
  // Nothing is done when the same setting was already applied; this is what keeps repeated
  // searches cheap.
  if (s.applied && key == s.key) return;
  s.applied = true;
  s.key = key;
  hid::setProviders(choose(s));
}

}  // namespace pavo::device

namespace {
int search(std::string* path) {
  pavo::device::refreshProviders();
  // The result is the device type of the first match, or 0 when nothing matches.
  return pavo::hid::searchKeyboard(pavo::hid::listInterfaces(), path);
}
}  // namespace

CRixUtil* openKeyboardDevice() {
  std::string path;
  if (search(&path) == 0) return nullptr;
  // A CRixUtil is returned even when opening the path fails; its handle is then invalid.
  return new CRixUtil(path);
}

bool findKeyboardDevice() { return search(nullptr) != 0; }

int detectKeyboardType() { return search(nullptr); }
