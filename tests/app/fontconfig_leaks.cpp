// Fontconfig keeps its caches for the life of the process; the leak check of
// sanitizer builds must not count them.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
