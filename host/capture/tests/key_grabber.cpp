// Another program holding a system-wide shortcut, for the desktop tests: grabs
// one key combination on the root window, prints "ready" and keeps it until it
// is ended. With "capslock" it holds the combination only while Caps Lock is on, so
// the plain combination still reaches the focused window while a program that grabs
// every lock variant of it is refused.
//   korvel-test-key-grabber KEYSYM [shift] [control] [alt] [capslock]
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s KEYSYM [shift] [control] [alt] [capslock]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  unsigned modifiers = 0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "shift")) modifiers |= ShiftMask;
    if (!std::strcmp(argv[i], "control")) modifiers |= ControlMask;
    if (!std::strcmp(argv[i], "alt")) modifiers |= Mod1Mask;
    if (!std::strcmp(argv[i], "capslock")) modifiers |= LockMask;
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
