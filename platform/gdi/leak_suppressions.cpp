// Under the leak checker: fontconfig keeps a block of its configuration parse
// that nothing can free, so every program that draws with a face found
// through fontconfig would report it. Without the checker nobody calls this.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
