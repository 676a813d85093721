#pragma once
// The skin module libpavores.so: loaded from the program's own folder, it
// gives every skin bitmap by its integer id through one C entry point:
//
//   extern "C" int pavo_res_bitmap(int id, const char* language, int* width,
//                                  int* height, const std::uint32_t** pixels);
//
// which returns 1 and the picture (cairo ARGB32, premultiplied, opaque,
// stride width * 4, owned by the module until it is unloaded) when the id
// exists, and 0 otherwise. A picture with words of its own has them in the
// language key given ("KOREA", "zh-CN"; English for any other, null too).
// With pixels null it gives only the size, and the picture is not drawn yet.
// A second entry point,
//
//   extern "C" void pavo_res_release(int id, const char* language);
//
// frees those pixels (asked for again, the picture is drawn again); a
// module without it keeps them.
#include <string>

#include "platform/ui/graphics.h"

namespace pavo::ui {

constexpr const char* kSkinModuleName = "libpavores.so";
constexpr const char* kSkinEntryPoint = "pavo_res_bitmap";
constexpr const char* kSkinReleasePoint = "pavo_res_release";

class SkinModule {
 public:
  SkinModule() = default;
  ~SkinModule();
  SkinModule(const SkinModule&) = delete;
  SkinModule& operator=(const SkinModule&) = delete;

  // Loads folder/libpavores.so (the program's folder by default). On failure
  // returns false and error() tells why, in English.
  bool load(const std::string& folder = ProgramFolder());
  bool loaded() const { return entry_ != nullptr; }
  // The bitmap of an id in a language (sharing the module's pixels), or an
  // empty bitmap with error() set. Valid until unload().
  Bitmap bitmap(int id, const std::string& language = {});
  // The same without touching error(): safe on any thread once loaded,
  // beside the other calls.
  Bitmap find(int id, const std::string& language = {}) const;
  // The same bitmap, drawn by the module only when its pixels are first
  // used; the id is checked (and the size taken) now.
  Bitmap deferredBitmap(int id, const std::string& language = {});
  // Lets the module free the pixels of an id in a language: every bitmap
  // taken of them with bitmap() must be gone (deferred ones may stay; they
  // have the picture drawn again when they are first used).
  void release(int id, const std::string& language = {});
  void unload();
  const std::string& error() const { return error_; }

  // Load and bitmap that show a message box with the reason and end the
  // program with exit status 1 when they fail.
  void loadOrExit(const std::string& folder = ProgramFolder());
  Bitmap bitmapOrExit(int id);

  static std::string ProgramFolder();

 private:
  using Entry = int (*)(int, const char*, int*, int*, const std::uint32_t**);
  // The size of an id's picture, and its pixels unless pixels is null;
  // false, with why (unless null) set, when there is none.
  bool query(int id, const std::string& language, int& width, int& height, const std::uint32_t** pixels,
             std::string* why) const;
  Bitmap lookup(int id, const std::string& language, std::string* why) const;
  using Release = void (*)(int, const char*);
  [[noreturn]] void fail();
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
  Release release_ = nullptr;
  std::string path_;
  std::string error_;
};

}  // namespace pavo::ui
