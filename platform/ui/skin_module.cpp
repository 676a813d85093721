/*
 * Loads the skin module, a shared library in a given folder, and asks its entry point for bitmaps
 * by id and language. load vets the file (a regular file, not cut short) before dlopen, then
 * resolves the entry and an optional release point; unload clears both and closes the handle.
 * query calls the entry and checks its answer, and lookup wraps the returned pixels in a Bitmap.
 * deferredBitmap checks only the size at once and gives Bitmap a callback that fetches the pixels
 * through bitmap later. The OrExit forms report error_ on stderr and in a message box, then end
 * the process.
 */
#include "platform/ui/skin_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

namespace pavo::ui {

namespace {

// Whether a module's file holds every byte its loadable segments name. One
// cut short (a copy or an install that did not finish) passes the loader's
// checks, and the first touch of a missing page then ends the program with
// SIGBUS. A file that is no module of this machine is left to the loader,
// which says why.
bool cutShort(const std::string& path) {
  // O_NONBLOCK keeps open from blocking on a FIFO; a file that cannot be opened is left to the
  // loader.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool shortened = false;
  struct stat st {};
  ElfW(Ehdr) header{};
  // Only a header of this machine's word size with the expected program-header entry size is
  // examined; any other file gives false.
  if (::fstat(fd, &st) == 0 &&
      ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
      header.e_phentsize == sizeof(ElfW(Phdr))) {
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    // Each bound is written as a subtraction from size so that offset plus length cannot overflow;
    // a header table reaching past the end counts as cut short.
    if (header.e_phoff > size || tableBytes > size - header.e_phoff ||
        ::pread(fd, segments.data(), tableBytes, static_cast<off_t>(header.e_phoff)) !=
            static_cast<ssize_t>(tableBytes)) {
      shortened = true;
    } else {
      // For example, a 4096-byte file with a PT_LOAD segment at offset 4000 holding 200 file
      // bytes: 200 > 4096 - 4000 = 96, so it is cut short.
      for (const ElfW(Phdr)& s : segments)
        if (s.p_type == PT_LOAD && (s.p_offset > size || s.p_filesz > size - s.p_offset)) shortened = true;
    }
  }
  ::close(fd);
  return shortened;
}

}  // namespace

SkinModule::~SkinModule() { unload(); }

std::string SkinModule::ProgramFolder() { return ProgramDirectory(); }

bool SkinModule::load(const std::string& folder) {
  // Any module loaded before is closed first, so a failed load leaves nothing loaded.
  unload();
  path_ = folder + "/" + kSkinModuleName;
  // The loader would wait for ever on a pipe of that name.
  struct stat st {};
  // A missing file passes this check, and dlopen then reports it.
  if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error_ = "The skin module " + path_ + " could not be loaded: it is not a regular file.";
    return false;
  }
  if (cutShort(path_)) {
    error_ = "The skin module " + path_ + " could not be loaded: the file is cut short.";
    return false;
  }
  // An absolute path, so the loader never searches elsewhere.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = "The skin module " + path_ + " could not be loaded" + (why != nullptr ? std::string(": ") + why : "") + ".";
    return false;
  }
  // Without the entry point the library is closed again and load fails. The release point may be
  // absent, in which case release does nothing.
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
  // The entry must return 1 and positive sizes. pixels may be null to ask only for the size, as
  // deferredBitmap does.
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
  // A failed wrap writes its reason to why but still returns the invalid Bitmap.
  if (!b.valid() && why != nullptr)
    *why = "The bitmap " + std::to_string(id) + " of the skin module " + path_ + " is not usable.";
  return b;
}

Bitmap SkinModule::bitmap(int id, const std::string& language) { return lookup(id, language, &error_); }

Bitmap SkinModule::find(int id, const std::string& language) const { return lookup(id, language, nullptr); }

Bitmap SkinModule::deferredBitmap(int id, const std::string& language) {
  int width = 0, height = 0;
  if (!query(id, language, width, height, nullptr, &error_)) return Bitmap();
  // The callback captures this, so the module must outlive the Bitmap; a failure at fetch time is
  // written into error_.
  return Bitmap::deferred(width, height, [this, id, language] { return bitmap(id, language); });
}

void SkinModule::release(int id, const std::string& language) {
  if (release_ != nullptr) release_(id, language.c_str());
}

void SkinModule::unload() {
  entry_ = nullptr;
  release_ = nullptr;
  // A second call finds the handle null and closes nothing.
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

void SkinModule::fail() {
  std::fprintf(stderr, "pavo: %s\n", error_.c_str());
  // Owner 0 makes the active modal dialog, if any, own the box.
  MessageBox(0, fromUtf8(error_ + "\nThe program cannot start without it and will end now."), {}, MB_OK | MB_ICONERROR);
  std::exit(1);
}

void SkinModule::loadOrExit(const std::string& folder) {
  if (!load(folder)) fail();
}

Bitmap SkinModule::bitmapOrExit(int id) {
  // bitmap writes its reason into error_, which fail then shows.
  Bitmap b = bitmap(id);
  if (!b.valid()) fail();
  return b;
}

}  // namespace pavo::ui
