// Loaded into the desktop rosterdesk with LD_PRELOAD by window_startup_bench:
// ends the process as soon as its first frame is on the screen, so that the
// child's whole run is the time from exec to the first frame.
//
// A frame is shown by locking the window's surface, copying the picture in
// and updating the window; an update that follows no lock (a repaint after
// exposure) is not a frame. SDL's update waits for the display server to
// take the picture before it returns.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {
int Locked;
}

extern "C" int SDL_LockSurface(SDL_Surface* surface) {
    static auto real = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_LockSurface");
    Locked = 1;
    return real(surface);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real(window);
    if (Locked) _exit(0);
    return result;
}
