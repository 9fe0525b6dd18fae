/* Presses the capture shortcut (Ctrl+Shift+V) through the XTEST extension and times, on the X
 * server's clock, what the screen shows after it. Reads one command a line on standard input:
 *   press     presses the shortcut, then watches the screen for `settle_ms` (and `steady_ms` after
 *             the map at least) and prints
 *               pressed <mapped ms> <words ms> <pictures>
 *             each time counted from the key press as the server stamped it:
 *               mapped          the panel's MapNotify (the server's time when it reached us)
 *               words           the first picture that already shows what the panel shows at the
 *                               end (its words), leaving out the pixels that go on changing in the
 *                               last `steady_ms` (a pulsing badge, a caret)
 *             and the count of distinct pictures read, or "timeout" when no panel is mapped
 *             within `give_up_ms`. A picture's time is that of the latest damage before it was
 *             read; a move or resize of the panel starts its pictures afresh.
 *   quit      ends.
 * The server's time of the press is that of a property change made right after the key went
 * down, in the same request stream. Pictures are read from the root window, so with a
 * compositor they are what it put on the screen, and without one what the panel drew. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { settle_ms = 3000, steady_ms = 1500, give_up_ms = 10000, most_frames = 800, channel_slack = 24 };

typedef struct {
  Time at;
  XImage* image;
} frame;

static Display* display;
static Window root, stamp_window;
static Atom stamp_atom;
static int damage_event;

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* The server's current time: a property change on our own window, answered by PropertyNotify. */
static Time server_time(void) {
  XChangeProperty(display, stamp_window, stamp_atom, XA_STRING, 8, PropModeReplace, NULL, 0);
  XEvent event;
  XWindowEvent(display, stamp_window, PropertyChangeMask, &event);
  return event.xproperty.time;
}

static void key(KeySym symbol, Bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
}

static int differs(const XImage* a, const XImage* b, int x, int y) {
  const unsigned long p = XGetPixel((XImage*)a, x, y), q = XGetPixel((XImage*)b, x, y);
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = (int)((p >> shift) & 0xff) - (int)((q >> shift) & 0xff);
    if (d > channel_slack || d < -channel_slack) return 1;
  }
  return 0;
}

static int same_picture(const XImage* a, const XImage* b) {
  return a->height == b->height && a->bytes_per_line == b->bytes_per_line &&
         memcmp(a->data, b->data, (size_t)a->bytes_per_line * a->height) == 0;
}

static void press(void) {
  frame* frames = calloc(most_frames, sizeof *frames);
  int count = 0;
  Window panel = None;
  int x = 0, y = 0, width = 0, height = 0;
  Damage damages[2] = {None, None};
  Time mapped = 0;

  key(XK_Control_L, True);
  key(XK_Shift_L, True);
  key(XK_v, True);
  const Time pressed = server_time();
  key(XK_v, False);
  key(XK_Shift_L, False);
  key(XK_Control_L, False);
  XFlush(display);

  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    Time latest_damage = 0;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && panel == None && event.xmap.event == root) {
        panel = event.xmap.window;
        mapped = server_time();
        XWindowAttributes attributes;
        Window child;
        XGetWindowAttributes(display, panel, &attributes);
        XTranslateCoordinates(display, panel, root, 0, 0, &x, &y, &child);
        width = attributes.width;
        height = attributes.height;
        /* The panel's own drawing, and the compositor's into the root window. */
        damages[0] = XDamageCreate(display, panel, XDamageReportNonEmpty);
        damages[1] = XDamageCreate(display, root, XDamageReportNonEmpty);
        latest_damage = mapped;
      } else if (event.type == ConfigureNotify && event.xconfigure.window == panel &&
                 (event.xconfigure.x != x || event.xconfigure.y != y || event.xconfigure.width != width ||
                  event.xconfigure.height != height)) {
        x = event.xconfigure.x;
        y = event.xconfigure.y;
        width = event.xconfigure.width;
        height = event.xconfigure.height;
        for (int i = 0; i < count; ++i) XDestroyImage(frames[i].image);
        count = 0;
        latest_damage = server_time();
      } else if (event.type == damage_event + XDamageNotify) {
        const XDamageNotifyEvent* damage = (XDamageNotifyEvent*)&event;
        XDamageSubtract(display, damage->damage, None, None);
        if (damage->timestamp > latest_damage) latest_damage = damage->timestamp;
      }
    }
    if (latest_damage && count < most_frames) {
      XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
      /* Damage elsewhere on the screen (the main window) leaves the panel's place as it was. */
      if (image && count > 0 && same_picture(frames[count - 1].image, image)) {
        XDestroyImage(image);
      } else if (image) {
        frames[count++] = (frame){latest_damage, image};
      }
    }
    const Time now = server_time();
    if (panel == None && now - pressed > give_up_ms) break;
    if (panel != None && now - pressed > settle_ms && now - mapped > steady_ms) break;
    poll(&connection, 1, 5);
  }
  for (int i = 0; i < 2; ++i)
    if (damages[i] != None) XDamageDestroy(display, damages[i]);

  if (panel == None || count == 0) {
    printf("timeout\n");
  } else {
    /* The picture at the end; the pixels that still change in its last steady_ms do not count. */
    const XImage* last = frames[count - 1].image;
    unsigned char* moving = calloc((size_t)width * height, 1);
    for (int i = 0; i < count - 1; ++i) {
      if (frames[count - 1].at - frames[i].at > steady_ms) continue;
      for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
          if (differs(frames[i].image, last, column, row)) moving[row * width + column] = 1;
    }
    int words = count - 1;
    for (int i = count - 2; i >= 0; --i) {
      int same = 1;
      for (int row = 0; row < height && same; ++row)
        for (int column = 0; column < width; ++column)
          if (!moving[row * width + column] && differs(frames[i].image, last, column, row)) {
            same = 0;
            break;
          }
      if (!same) break;
      words = i;
    }
    free(moving);
    printf("pressed %ld %ld %d\n", (long)(mapped - pressed), (long)(frames[words].at - pressed), count);
  }
  fflush(stdout);
  for (int i = 0; i < count; ++i) XDestroyImage(frames[i].image);
  free(frames);
}

int main(void) {
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "capture-watch: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  int damage_error = 0, xtest_event, xtest_error, major, minor;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error) ||
      !XTestQueryExtension(display, &xtest_event, &xtest_error, &major, &minor)) {
    fprintf(stderr, "capture-watch: the DAMAGE or XTEST extension is missing\n");
    return 1;
  }
  root = DefaultRootWindow(display);
  stamp_window = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, stamp_window, PropertyChangeMask);
  stamp_atom = XInternAtom(display, "KORVEL_BENCH_STAMP", False);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    if (strncmp(line, "press", 5) == 0) press();
    if (strncmp(line, "quit", 4) == 0) break;
  }
  XCloseDisplay(display);
  return 0;
}
