// The first look of a window, for the desktop tests, on a screen of one colour (Xvfb's, or a
// compositor's without a wallpaper): prints "ready" once it watches the screen, then waits for
// the first top-level window to be mapped and prints one line of JSON:
//   {"shapeAtMap":{"corner":false,"centre":true},  whether the window's bounding shape held its
//                                                   top-left pixel and its centre at the map
//    "firstLook":{"corners":["rrggbb","rrggbb"],   the screen at the window's top-left and
//                 "centre":"rrggbb",               bottom-right pixels and its centre at its
//                 "desktop":"rrggbb"}}             first look, and at the screen's top-left
//                                                   pixel, clear of it
// The first look is the first moment the screen at the window's centre no longer shows the
// desktop (with a compositor, once the compositor has drawn the window). The screen is read
// every 2 ms from the map, each look with the server grabbed so that it is one moment.
// Prints {"timeout":true} if that does not come within 60 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

unsigned long screen_pixel(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel;
}

bool shape_holds(Display* display, Window window, int x, int y) {
  int count = 0, ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  bool inside = false;
  for (int i = 0; i < count && !inside; ++i) {
    const XRectangle& r = rectangles[i];
    inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  }
  if (rectangles) XFree(rectangles);
  return inside;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const auto timed_out = [&] {
    if (std::chrono::steady_clock::now() < give_up) return false;
    std::printf("{\"timeout\":true}\n");
    return true;
  };
  Window window = None;
  while (window == None) {
    while (window == None && XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
        window = event.xmap.window;
    }
    if (window != None) break;
    if (timed_out()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  const int width = attributes.width, height = attributes.height;
  const bool corner_in_shape = shape_holds(display, window, 0, 0);
  const bool centre_in_shape = shape_holds(display, window, width / 2, height / 2);
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);

  unsigned long top_left = 0, bottom_right = 0, centre = 0, desktop = 0;
  for (;;) {
    XGrabServer(display);
    desktop = screen_pixel(display, root, 0, 0);
    centre = screen_pixel(display, root, x + width / 2, y + height / 2);
    const bool shown = centre != desktop;
    if (shown) {
      top_left = screen_pixel(display, root, x, y);
      bottom_right = screen_pixel(display, root, x + width - 1, y + height - 1);
    }
    XUngrabServer(display);
    XSync(display, False);
    if (shown) break;
    if (timed_out()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf(
      "{\"shapeAtMap\":{\"corner\":%s,\"centre\":%s},"
      "\"firstLook\":{\"corners\":[\"%06lx\",\"%06lx\"],\"centre\":\"%06lx\",\"desktop\":\"%06lx\"}}\n",
      corner_in_shape ? "true" : "false", centre_in_shape ? "true" : "false", top_left, bottom_right, centre,
      desktop);
  XCloseDisplay(display);
  return 0;
}
