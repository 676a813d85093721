#include "platform/ui/skin_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/ui/window.h"

namespace pavo::ui {

SkinModule::~SkinModule() { unload(); }

std::string SkinModule::ProgramFolder() { return ProgramDirectory(); }

bool SkinModule::load(const std::string& folder) {
  unload();
  path_ = folder + "/" + kSkinModuleName;
  // An absolute path, so the loader never searches elsewhere.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = "The skin module " + path_ + " could not be loaded" + (why != nullptr ? std::string(": ") + why : "") + ".";
    return false;
  }
  entry_ = reinterpret_cast<Entry>(dlsym(handle_, kSkinEntryPoint));
  if (entry_ == nullptr) {
    error_ = "The skin module " + path_ + " has no entry point " + kSkinEntryPoint + ".";
    dlclose(handle_);
    handle_ = nullptr;
    return false;
  }
  release_ = reinterpret_cast<Release>(dlsym(handle_, kSkinReleasePoint));
  error_.clear();
  return true;
}

bool SkinModule::query(int id, const std::string& language, int& width, int& height, const std::uint32_t** pixels,
                       std::string* why) const {
  auto fail = [&](std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
  };
  if (entry_ == nullptr) return fail("The skin module is not loaded.");
  if (entry_(id, language.c_str(), &width, &height, pixels) != 1 || (pixels != nullptr && *pixels == nullptr) ||
      width <= 0 || height <= 0)
    return fail("The skin module " + path_ + " has no bitmap " + std::to_string(id) + ".");
  return true;
}

Bitmap SkinModule::lookup(int id, const std::string& language, std::string* why) const {
  int width = 0, height = 0;
  const std::uint32_t* pixels = nullptr;
  if (!query(id, language, width, height, &pixels, why)) return Bitmap();
  Bitmap b = Bitmap::wrap(width, height, pixels);
  if (!b.valid() && why != nullptr)
    *why = "The bitmap " + std::to_string(id) + " of the skin module " + path_ + " is not usable.";
  return b;
}

Bitmap SkinModule::bitmap(int id, const std::string& language) { return lookup(id, language, &error_); }

Bitmap SkinModule::find(int id, const std::string& language) const { return lookup(id, language, nullptr); }

Bitmap SkinModule::deferredBitmap(int id, const std::string& language) {
  int width = 0, height = 0;
  if (!query(id, language, width, height, nullptr, &error_)) return Bitmap();
  return Bitmap::deferred(width, height, [this, id, language] { return bitmap(id, language); });
}

void SkinModule::release(int id, const std::string& language) {
  if (release_ != nullptr) release_(id, language.c_str());
}

void SkinModule::unload() {
  entry_ = nullptr;
  release_ = nullptr;
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

void SkinModule::fail() {
  std::fprintf(stderr, "pavo: %s\n", error_.c_str());
  MessageBox(0, fromUtf8(error_ + "\nThe program cannot start without it and will end now."), {}, MB_OK | MB_ICONERROR);
  std::exit(1);
}

void SkinModule::loadOrExit(const std::string& folder) {
  if (!load(folder)) fail();
}

Bitmap SkinModule::bitmapOrExit(int id) {
  Bitmap b = bitmap(id);
  if (!b.valid()) fail();
  return b;
}

}  // namespace pavo::ui
