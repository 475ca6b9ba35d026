// Loading SDL by its runtime package's name, each function under the library's own name for
// it, so that the headers are all the build needs.
#include "urna/graphics/window_sdl_loader.hpp"

#include <dlfcn.h>

namespace {

template <typename Function>
bool find(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

bool loadSdl(Sdl& sdl) {
  void* library = dlopen(kWindowLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
    // Each field is found under the library's name for it.
#define FIND(name) find(library, sdl.name, "SDL_" #name)
  const bool all = FIND(SetHint) && FIND(Init) && FIND(Quit) && FIND(GetCurrentVideoDriver) &&
                   FIND(GetDisplayUsableBounds) && FIND(CreateWindow) && FIND(DestroyWindow) &&
                   FIND(ShowWindow) && FIND(RaiseWindow) && FIND(GetWindowSurface) &&
                   FIND(UpdateWindowSurface) && FIND(FillRect) && FIND(MapRGB) && FIND(PollEvent);
#undef FIND
  return all;
}
