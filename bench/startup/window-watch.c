/* Watches an X display for the first top-level window to be mapped and then for what it shows
 * until the page has drawn. Prints "ready" once it listens, then one line per moment, each with
 * CLOCK_MONOTONIC in nanoseconds:
 *   mapped <ns> <window id>     the window was mapped
 *   look <ns> <what>            its inside now looks another way: black, transparent, colour
 *                               (one colour, not black) or painted (more than one colour)
 *   colour <ns>                 its inside first shows a colour: neither all black nor all
 *                               transparent
 *   painted <ns> <black looks> <transparent looks> <black ms> <transparent ms>
 *                               its inside first shows more than one colour (the page has
 *                               drawn), and how often and how long it looked all black or all
 *                               transparent between the map and then
 * "Inside" leaves out a margin of 24 px, where rounded corners and the frame are. A pixel is
 * transparent when the screen is composited (a compositor owns _NET_WM_CM_S0), the window has an
 * alpha channel and the pixel's alpha is 0: the desktop shows through. Without a compositor the
 * alpha is ignored and such a pixel shows black. The window's pixels are read at each damage
 * report of the window, and every 10 ms besides. Ends after "painted", or with "timeout" after
 * 60 s. Given a folder, it also saves what the screen shows in the window's place at the first
 * look after the map (first.ppm), at each change of look (look-N-<what>.ppm, up to 16) and at
 * "painted" (painted.ppm). Given a number of milliseconds after the folder, it goes on after
 * "painted" and ends that long after it (a page that draws late is watched as long after it drew
 * as one that draws at once), printing each change of look. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { margin = 24, poll_ms = 10, give_up_ms = 60000, most_shots = 16 };
enum look_kind { unreadable = -1, black, transparent, colour, painted };
static const char* const look_names[] = {"black", "transparent", "colour", "painted"};

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static int ignore_errors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

/* What the screen shows where the window is (the compositor's picture when there is one). */
static void save(Display* display, Window window, const char* folder, const char* name) {
  XWindowAttributes attributes;
  if (!folder || !XGetWindowAttributes(display, window, &attributes)) return;
  const Window root = DefaultRootWindow(display);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  XImage* image = XGetImage(display, root, x, y, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return;
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  FILE* file = fopen(path, "wb");
  if (file) {
    fprintf(file, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int row = 0; row < attributes.height; ++row) {
      for (int column = 0; column < attributes.width; ++column) {
        const unsigned long pixel = XGetPixel(image, column, row);
        const unsigned char rgb[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
        fwrite(rgb, 1, 3, file);
      }
    }
    fclose(file);
  }
  XDestroyImage(image);
}

static int screen_composited(Display* display) {
  return XGetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False)) != None;
}

static enum look_kind look(Display* display, Window window, int composited) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return unreadable;
  const int width = attributes.width - 2 * margin, height = attributes.height - 2 * margin;
  if (width <= 0 || height <= 0) return unreadable;
  XImage* image = XGetImage(display, window, margin, margin, width, height, AllPlanes, ZPixmap);
  if (!image) return unreadable;
  const int see_through = composited && attributes.depth == 32;
  int any_opaque = 0, any_visible = 0, two_colours = 0;
  unsigned long first_opaque = 0;
  for (int y = 0; y < height && !two_colours; y += 2) {
    for (int x = 0; x < width; x += 2) {
      const unsigned long pixel = XGetPixel(image, x, y);
      if (see_through && (pixel >> 24) == 0) continue;
      const unsigned long rgb = pixel & 0xffffff;
      if (!any_opaque) {
        any_opaque = 1;
        first_opaque = rgb;
      } else if (rgb != first_opaque) {
        two_colours = 1;
        break;
      }
      if (rgb) any_visible = 1;
    }
  }
  XDestroyImage(image);
  if (two_colours) return painted;
  if (any_visible) return colour;
  return any_opaque ? black : transparent;
}

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : NULL;
  const long watch_ms = argc > 2 ? atol(argv[2]) : 0;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "window-watch: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "window-watch: no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);

  const int64_t start = now_ns();
  Window window = None;
  int composited = 0, colour_seen = 0, shots = 0;
  int looks_of[2] = {0, 0};
  int64_t ns_of[2] = {0, 0};
  enum look_kind last = unreadable;
  int64_t last_at = 0;
  int painted_seen = 0;
  int64_t painted_at = 0;
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == None && !event.xmap.override_redirect &&
          event.xmap.event == root) {
        window = event.xmap.window;
        composited = screen_composited(display);
        printf("mapped %lld 0x%lx\n", (long long)now_ns(), (unsigned long)window);
        fflush(stdout);
        XDamageCreate(display, window, XDamageReportNonEmpty);
      } else if (event.type == damage_event + XDamageNotify) {
        XDamageSubtract(display, ((XDamageNotifyEvent*)&event)->damage, None, None);
      }
    }
    if (window != None) {
      const enum look_kind seen = look(display, window, composited);
      const int64_t at = now_ns();
      /* A look lasts until the next one. */
      if (last == black || last == transparent) ns_of[last] += at - last_at;
      last_at = at;
      if (seen != unreadable) {
        if (last == unreadable) save(display, window, folder, "first.ppm");
        if (seen == black || seen == transparent) ++looks_of[seen];
        if (seen != last) {
          printf("look %lld %s\n", (long long)at, look_names[seen]);
          if (shots < most_shots) {
            char name[64];
            snprintf(name, sizeof name, "look-%d-%s.ppm", ++shots, look_names[seen]);
            save(display, window, folder, name);
          }
        }
        if (seen >= colour && !colour_seen) {
          colour_seen = 1;
          printf("colour %lld\n", (long long)at);
        }
        if (seen == painted && !painted_seen) {
          painted_seen = 1;
          painted_at = at;
          printf("painted %lld %d %d %.1f %.1f\n", (long long)at, looks_of[black], looks_of[transparent],
                 ns_of[black] / 1e6, ns_of[transparent] / 1e6);
          fflush(stdout);
          save(display, window, folder, "painted.ppm");
          if (!watch_ms) return 0;
        }
        fflush(stdout);
        last = seen;
      }
      if (watch_ms && painted_seen && (now_ns() - painted_at) / 1000000 > watch_ms) {
        printf("watched\n");
        return 0;
      }
    }
    if ((now_ns() - start) / 1000000 > give_up_ms) {
      printf("timeout\n");
      return 2;
    }
    poll(&connection, 1, poll_ms);
  }
}
