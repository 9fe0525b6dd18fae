/* Reports each change of what the screen shows: an X client that takes the root window's damage
 * (with a compositor, its paints of the screen; without one, every window's drawing) and prints
 * "ready" once it listens, then one line per damage report with the time it was read, in ms of
 * CLOCK_REALTIME (the page's clock: performance.timeOrigin + performance.now()). Several reports
 * of one frame come within a millisecond or two of each other; the reader joins them. Ends when
 * its standard input closes. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screen-frames: no display\n");
    return 1;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "screen-frames: no DAMAGE extension\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  struct pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damage_event + XDamageNotify) continue;
      XDamageSubtract(display, ((XDamageNotifyEvent*)&event)->damage, None, None);
      printf("%.3f\n", now_ms());
    }
    fflush(stdout);
    if (poll(watched, 2, -1) < 0) break;
    if (watched[1].revents) {
      char buffer[64];
      if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
    }
  }
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
