// Preloaded into the sampling program to stand for a machine without the window library:
// loading it fails as when the package is not installed; every other library loads as ever.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strstr(file, "libSDL2") != nullptr) return nullptr;
  return next(file, mode);
}
