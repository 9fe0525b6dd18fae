/* Watches an X display for the first top-level window to be mapped and then for what it shows.
 * Prints "ready" once it listens, then one line per moment, each with CLOCK_MONOTONIC in
 * nanoseconds:
 *   mapped <ns> <window id>   the window was mapped
 *   colour <ns> <looks>       its inside first shows something other than black, after that
 *                             many looks that saw it all black (0: never seen black)
 *   painted <ns>              its inside first shows more than one colour (the page has drawn)
 * "Inside" leaves out a margin of 24 px, where rounded corners and the frame are. The window's
 * pixels are read at each damage report of the window, and every 10 ms besides. Ends after
 * "painted", or with "timeout" after 60 s. Given a folder, it also saves the whole window as
 * it was at the first look after the map (first.ppm) and at "painted" (painted.ppm). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>

enum { margin = 24, poll_ms = 10, give_up_ms = 60000 };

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

static void save(Display* display, Window window, const char* folder, const char* name) {
  XWindowAttributes attributes;
  if (!folder || !XGetWindowAttributes(display, window, &attributes)) return;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return;
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  FILE* file = fopen(path, "wb");
  if (file) {
    fprintf(file, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const unsigned char rgb[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
        fwrite(rgb, 1, 3, file);
      }
    }
    fclose(file);
  }
  XDestroyImage(image);
}

/* 0: all black, 1: one colour, not black, 2: more than one colour; -1: unreadable. */
static int look(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return -1;
  const int width = attributes.width - 2 * margin, height = attributes.height - 2 * margin;
  if (width <= 0 || height <= 0) return -1;
  XImage* image = XGetImage(display, window, margin, margin, width, height, AllPlanes, ZPixmap);
  if (!image) return -1;
  const unsigned long first = XGetPixel(image, 0, 0) & 0xffffff;
  int verdict = first ? 1 : 0;
  for (int y = 0; y < height && verdict < 2; y += 2) {
    for (int x = 0; x < width; x += 2) {
      const unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
      if (pixel != first) {
        verdict = 2;
        break;
      }
    }
  }
  XDestroyImage(image);
  return verdict;
}

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : NULL;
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
  int colour_seen = 0, first_look = 1, black_looks = 0;
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == None && !event.xmap.override_redirect &&
          event.xmap.event == root) {
        window = event.xmap.window;
        printf("mapped %lld 0x%lx\n", (long long)now_ns(), (unsigned long)window);
        fflush(stdout);
        XDamageCreate(display, window, XDamageReportNonEmpty);
      } else if (event.type == damage_event + XDamageNotify) {
        XDamageSubtract(display, ((XDamageNotifyEvent*)&event)->damage, None, None);
      }
    }
    if (window != None) {
      const int verdict = look(display, window);
      const long long at = (long long)now_ns();
      if (first_look && verdict >= 0) {
        first_look = 0;
        save(display, window, folder, "first.ppm");
      }
      if (verdict == 0) ++black_looks;
      if (verdict >= 1 && !colour_seen) {
        colour_seen = 1;
        printf("colour %lld %d\n", at, black_looks);
        fflush(stdout);
      }
      if (verdict == 2) {
        printf("painted %lld\n", at);
        fflush(stdout);
        save(display, window, folder, "painted.ppm");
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
