// Another program holding a system-wide shortcut, for the desktop tests: grabs
// one key combination on the root window, prints "ready" and keeps it until it
// is ended.
//   korvel-test-key-grabber KEYSYM [shift] [control] [alt]
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s KEYSYM [shift] [control] [alt]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  unsigned modifiers = 0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "shift")) modifiers |= ShiftMask;
    if (!std::strcmp(argv[i], "control")) modifiers |= ControlMask;
    if (!std::strcmp(argv[i], "alt")) modifiers |= Mod1Mask;
  }
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
  if (key == 0) return 1;
  XGrabKey(display, key, modifiers, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
