// The functions of SDL that the window uses, found in the library when a window is about to
// open: the program does not link SDL, so a run that draws no graph never loads it.
#pragma once

#include <SDL.h>

// The library's name as its runtime package installs it.
inline constexpr const char* kWindowLibrary = "libSDL2-2.0.so.0";

struct Sdl {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_ShowWindow) ShowWindow;
  decltype(&SDL_RaiseWindow) RaiseWindow;
  decltype(&SDL_GetWindowSurface) GetWindowSurface;
  decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface;
  decltype(&SDL_FillRect) FillRect;
  decltype(&SDL_MapRGB) MapRGB;
  decltype(&SDL_PollEvent) PollEvent;
};

// False when the library or any of its functions is missing.
bool loadSdl(Sdl& sdl);
