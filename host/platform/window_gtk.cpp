// Web-view windows on GTK 3 and WebKitGTK: creation from window_options, the
// navigation policy of their pages, and the window operations.
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/app_impl.hpp"
#include "platform/page_origin.hpp"
#include "platform/save_dialog.hpp"
#include "platform/shell_open.hpp"
#include "platform/webkit_ref.hpp"

namespace korvel::platform {

namespace {

glib_ref<GdkPixbuf> pixbuf_from(const rgba_image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return nullptr;
  const auto bytes = glib_ref<GBytes>::take(g_bytes_new(image.pixels.data(), image.pixels.size()));
  return glib_ref<GdkPixbuf>::take(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                             image.width, image.height, image.width * 4));
}

bool is_web_address(std::string_view uri) {
  return uri.starts_with("http://") || uri.starts_with("https://");
}

// Pages stay on the app's own origin. A web address the learner follows goes to
// the default browser instead; anything else (a dropped file's address, another
// scheme, a foreign frame) is refused.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view address = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (origin_of(address) == app_origin || address == "about:blank" || address == "about:srcdoc")) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  const bool asked_by_learner =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      webkit_navigation_action_is_user_gesture(action) ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (asked_by_learner && is_web_address(address)) (void)open_in_default_browser(std::string(address));
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* target = static_cast<window*>(data);
  auto& native = target->handle();
  auto& self = *native.owner;
  // Keep the window alive while the handlers look at it.
  auto keep = self.get_window(native.label);
  self.internals().deliver_window_event(*target, window_event{window_event_kind::close_requested});
  return FALSE;
}

gboolean on_focus_change(GtkWidget*, GdkEventFocus* event, gpointer data) {
  auto* target = static_cast<window*>(data);
  auto& self = *target->handle().owner;
  self.internals().deliver_window_event(
      *target, window_event{event->in ? window_event_kind::focused : window_event_kind::unfocused});
  return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* target = static_cast<window*>(data);
  auto& native = target->handle();
  if (!native.alive) return;
  native.alive = false;
  // No bridge message may reach this window object once it is gone.
  for (const gulong handler : native.content_handlers) {
    g_signal_handler_disconnect(native.content_manager.get(), handler);
  }
  native.content_handlers.clear();
  auto& inside = native.owner->internals();
  if (inside.first_view == native.view) inside.first_view = nullptr;
  native.view = nullptr;
  native.gtk_window = nullptr;
  auto keep = native.owner->get_window(native.label);
  inside.forget_window(target);
  inside.deliver_window_event(*target, window_event{window_event_kind::destroyed});
}

// The page asked to close its window (window.close()): the same as the close button.
void on_view_close(WebKitWebView*, gpointer data) {
  (void)static_cast<window*>(data)->close();
}

// Printing keeps WebKit's own print dialog; its "print to file" starts in the learner's
// documents with a file named after what is printed (the page names it in its title while it
// prints), not in the folder the program was started from.
gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
  GtkPrintSettings* current = webkit_print_operation_get_print_settings(operation);
  auto settings =
      glib_ref<GtkPrintSettings>::take(current ? gtk_print_settings_copy(current) : gtk_print_settings_new());
  // The print-to-file backend joins the folder and the name as file names.
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_DIR, documents_dir().c_str());
  const char* title = webkit_web_view_get_title(view);
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_BASENAME,
                         print_file_name(title ? title : "").c_str());
  webkit_print_operation_set_print_settings(operation, settings.get());
  return FALSE;
}

// The page supplies its own right-click menu; the web view's menu never shows.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;
}

GdkRGBA rgba_of(std::uint32_t rgb, double alpha) {
  return GdkRGBA{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// The X server fills a window with its background colour as it maps it (each time), before the
// program has drawn anything: the ground is that background. A ground with rounded corners
// takes it over at the window's first drawing (the server's fill is square), which leaves later
// exposures to the program alone; a square one keeps it, so every showing starts on it.
void set_server_background(GtkWidget* widget, std::optional<std::uint32_t> rgb) {
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return;
  Display* display = GDK_WINDOW_XDISPLAY(gdk);
  const Window id = GDK_WINDOW_XID(gdk);
  if (!rgb) {
    XSetWindowBackgroundPixmap(display, id, None);
    return;
  }
  GdkVisual* visual = gdk_window_get_visual(gdk);
  guint32 red = 0, green = 0, blue = 0;
  gint red_shift = 0, green_shift = 0, blue_shift = 0;
  gdk_visual_get_red_pixel_details(visual, &red, &red_shift, nullptr);
  gdk_visual_get_green_pixel_details(visual, &green, &green_shift, nullptr);
  gdk_visual_get_blue_pixel_details(visual, &blue, &blue_shift, nullptr);
  unsigned long pixel = ((((*rgb >> 16) & 0xffUL) << red_shift) & red) |
                        ((((*rgb >> 8) & 0xffUL) << green_shift) & green) |
                        (((*rgb & 0xffUL) << blue_shift) & blue);
  // An RGBA visual: the bits outside the colour are the alpha, opaque.
  if (gdk_visual_get_depth(visual) == 32)
    pixel |= 0xffffffffUL & ~static_cast<unsigned long>(red | green | blue);
  XSetWindowBackground(display, id, pixel);
}

// A window made hidden (the capture panel) may first be shown after its page has drawn: it
// still starts on its ground, the page's.
void on_realize_ground(GtkWidget* widget, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  set_server_background(widget, native.ground ? native.ground->rgb : native.page_ground);
  native.server_background = true;
}

void rounded_rectangle(cairo_t* cr, double width, double height, double radius) {
  const double r = std::min(radius, std::min(width, height) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, width - r, r, r, -G_PI / 2, 0);
  cairo_arc(cr, width - r, height - r, r, 0, G_PI / 2);
  cairo_arc(cr, r, height - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, r, r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

void paint_ground(GtkWidget* widget, cairo_t* cr, const window_ground& ground) {
  rounded_rectangle(cr, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget),
                    ground.corner_radius);
  const GdkRGBA color = rgba_of(ground.rgb, 1);
  gdk_cairo_set_source_rgba(cr, &color);
  cairo_fill(cr);
}

// Until the page has drawn (or for good, where the ground stays), a transparent window with a
// ground paints it: the page's colour inside the page's rounded corners.
gboolean on_draw_ground(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  const auto& ground = native.ground;
  if (native.server_background && ground && ground->corner_radius > 0) {
    native.server_background = false;
    set_server_background(widget, std::nullopt);
  }
  if (ground) paint_ground(widget, cr, *ground);
  return FALSE;
}

// Tells the host, two frames after the app's page first put something into its root element
// (so that frame has reached the window), that the page draws its own ground from now on. A
// page without a root element tells it once parsed.
constexpr const char* page_drawn_script = R"(
(() => {
  const tell = () => requestAnimationFrame(() => requestAnimationFrame(() =>
    window.webkit.messageHandlers.korvelPageDrawn.postMessage(null)));
  const observer = new MutationObserver(() => {
    if (!document.getElementById('root')?.firstChild) return;
    observer.disconnect();
    tell();
  });
  observer.observe(document, { childList: true, subtree: true });
  document.addEventListener('DOMContentLoaded', () => {
    if (document.getElementById('root')) return;
    observer.disconnect();
    tell();
  }, { once: true });
})();
)";

// Tells the host the colour the page names as its theme colour (its ground, "#RRGGBB"), and
// again whenever the page names another.
constexpr const char* page_ground_script = R"(
document.addEventListener('DOMContentLoaded', () => {
  let told = null;
  const tell = () => {
    const color = document.querySelector('meta[name="theme-color"]')?.content ?? null;
    if (!color || color === told) return;
    told = color;
    window.webkit.messageHandlers.korvelPageGround.postMessage(color);
  };
  new MutationObserver(tell).observe(document.head,
    { childList: true, subtree: true, attributes: true, attributeFilter: ['content'] });
  tell();
}, { once: true });
)";

// Asks the page to report, by number, two frames after it is visible at the given size (so a
// frame of that size has reached the window; a hidden page may still run its frame callbacks,
// but draws nothing). An ask that a later one replaced goes quiet at the page's next change.
void ask_for_frame(window::native& native, int width, int height) {
  if (!native.view) return;
  native.asked_width = width;
  native.asked_height = height;
  native.frame_answered = false;
  const std::string script = "(() => { const asked = " + std::to_string(++native.frame_asked) +
                             ", width = " + std::to_string(width) + ", height = " + std::to_string(height) +
                             R"(;
  window.korvelFrameAsked = asked;
  const stop = () => {
    removeEventListener('resize', check);
    document.removeEventListener('visibilitychange', check);
  };
  const check = () => {
    if (window.korvelFrameAsked !== asked) return stop();
    if (document.visibilityState !== 'visible' || innerWidth !== width || innerHeight !== height) return;
    stop();
    requestAnimationFrame(() => requestAnimationFrame(() =>
      window.webkit.messageHandlers.korvelPageDrawn.postMessage(asked)));
  };
  addEventListener('resize', check);
  document.addEventListener('visibilitychange', check);
  check();
})();)";
  webkit_web_view_evaluate_javascript(native.view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// A report without a number is the page's first drawing: the ground under it goes (unless it
// stays). A numbered one answers an ask: after the latest, the cover goes at the next drawing
// (see on_draw_cover).
void on_page_drawn(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  if (!native.alive) return;
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_number(value)) {
    if (!native.ground || native.ground_stays) return;
    native.ground.reset();
  } else {
    if (!native.covered || static_cast<unsigned>(jsc_value_to_double(value)) != native.frame_asked) return;
    native.frame_answered = true;
  }
  gtk_widget_queue_draw(native.gtk_window);
}

void on_page_ground(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data);

// Runs `script` in the window's pages from their start; their messages named `name` go to `handler`.
void listen_to_pages(window& target, const char* script, const char* name, GCallback handler) {
  auto& native = target.handle();
  WebKitUserContentManager* manager = native.content_manager.get();
  const auto user_script = glib_ref<WebKitUserScript>::take(
      webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, user_script.get());
  webkit_user_content_manager_register_script_message_handler(manager, name);
  const std::string signal = std::string("script-message-received::") + name;
  native.content_handlers.push_back(g_signal_connect(manager, signal.c_str(), handler, &target));
}

// The page's reports of its frames and of its ground.
void watch_page_frames(window& target) {
  listen_to_pages(target, page_drawn_script, "korvelPageDrawn", G_CALLBACK(on_page_drawn));
  listen_to_pages(target, page_ground_script, "korvelPageGround", G_CALLBACK(on_page_ground));
}

// A composited view is see-through until the page's first frame (the desktop shows through it
// on a composited screen), so the ground goes over the view until the page reports that frame.
// A directly painted view draws nothing before WebKit has painted the page's first frame, and
// from then on draws opaque, over the ground's colour: there the ground goes under the view,
// and the page's first frame shows as soon as it is drawn (some 40 ms sooner).
void paint_ground_until_page_draws(window& target, bool under_view) {
  auto& native = target.handle();
  g_signal_connect_after(native.gtk_window, "realize", G_CALLBACK(on_realize_ground), &target);
  if (under_view)
    g_signal_connect(native.gtk_window, "draw", G_CALLBACK(on_draw_ground), &target);
  else
    g_signal_connect_after(native.gtk_window, "draw", G_CALLBACK(on_draw_ground), &target);
}

void on_map_cover(GtkWidget* widget, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  native.covered = true;
  ask_for_frame(native, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  gtk_widget_queue_draw(widget);
}

// A composited view shows nothing where it has no frame of its size yet: a change of size while
// covered asks again, and the cover waits for a frame of the new size.
void on_size_allocate_cover(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  if (native.covered &&
      (allocation->width != native.asked_width || allocation->height != native.asked_height))
    ask_for_frame(native, allocation->width, allocation->height);
}

// Whether the view shows anything at all. The page's frames reach the view some time after the
// page has drawn them (the first after the window's first showing, most), and until a frame of
// its size has come the view shows nothing.
bool view_shows_anything(GtkWidget* view) {
  const int width = gtk_widget_get_allocated_width(view), height = gtk_widget_get_allocated_height(view);
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(image);
  gtk_widget_draw(view, cr);
  cairo_destroy(cr);
  cairo_surface_flush(image);
  const unsigned char* rows = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  bool any = false;
  for (int y = 0; y < height && !any; y += 4) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width && !any; x += 4) any = (row[x] >> 24) != 0;
  }
  cairo_surface_destroy(image);
  return any;
}

// The cover goes over the view. Where the window can be see-through (on a composited screen) it
// is the page's ground inside the page's rounded corners, and nothing around them; elsewhere a
// transparent pixel shows black, so the cover is the ground to the window's edges. It goes once
// the page has answered the latest ask and, where the window is see-through, the view shows
// the page: a view that shows nothing there shows the desktop.
gboolean on_draw_cover(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  if (!native.covered) return FALSE;
  const bool see_through = gdk_screen_is_composited(gtk_widget_get_screen(widget));
  if (native.frame_answered && (!see_through || view_shows_anything(GTK_WIDGET(native.view)))) {
    native.covered = false;
    return FALSE;
  }
  if (see_through) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  paint_ground(widget, cr,
               window_ground{.rgb = native.page_ground,
                             .corner_radius = see_through ? native.reshown_corner_radius.value_or(0) : 0});
  return FALSE;
}

// The page names the colour of its ground as its theme colour, and names it again when the
// learner's theme changes: the window's ground follows it, under the view too where the view's
// own background is opaque, and so does the first ground of windows made later.
void on_page_ground(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto* target = static_cast<window*>(data);
  auto& native = target->handle();
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!native.alive || !native.view || !jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  const std::optional<std::uint32_t> named = rgb_from_text(text);
  g_free(text);
  if (!named) return;
  const std::uint32_t rgb = *named;
  native.owner->internals().page_ground = rgb;
  if (rgb == native.page_ground) return;
  native.page_ground = rgb;
  if (native.ground) native.ground->rgb = rgb;
  if (native.server_background) set_server_background(native.gtk_window, rgb);
  GdkRGBA behind_page{};
  webkit_web_view_get_background_color(native.view, &behind_page);
  if (behind_page.alpha >= 1) {
    const GdkRGBA opaque = rgba_of(rgb, 1);
    webkit_web_view_set_background_color(native.view, &opaque);
  }
  gtk_widget_queue_draw(native.gtk_window);
}

// A window hidden between showings: its page goes on while it is hidden (the capture panel's
// page empties itself as the panel is dismissed), but a hidden view paints nothing, so shown
// again it would show the frame it had when it was hidden until the page has drawn. From each
// showing until the page reports its next frame the window shows its ground over the view.
void cover_each_showing(window& target) {
  auto& native = target.handle();
  g_signal_connect(native.gtk_window, "map", G_CALLBACK(on_map_cover), &target);
  g_signal_connect(native.gtk_window, "size-allocate", G_CALLBACK(on_size_allocate_cover), &target);
  g_signal_connect_after(native.gtk_window, "draw", G_CALLBACK(on_draw_cover), &target);
}

// The outline of a window with rounded corners, in whole pixels.
cairo_region_t* rounded_outline(int width, int height, double radius) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  cairo_t* cr = cairo_create(mask);
  rounded_rectangle(cr, width, height, radius);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_region_t* region = gdk_cairo_region_create_from_surface(mask);
  cairo_surface_destroy(mask);
  return region;
}

// GDK gives a top-level window its shape only once it knows the window is viewable, from the
// window's MapNotify: by then the X server has mapped the window unshaped and filled it square
// with its background, and a compositor has shown that. Until then the shape (or its removal,
// with no outline) also goes on the X window at once.
void shape_x_window_until_mapped(GtkWidget* widget, const cairo_region_t* outline) {
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (!gdk || !GDK_IS_X11_WINDOW(gdk) || gdk_window_is_viewable(gdk)) return;
  Display* display = GDK_WINDOW_XDISPLAY(gdk);
  const Window id = GDK_WINDOW_XID(gdk);
  if (!outline) {
    XShapeCombineMask(display, id, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  const int scale = gdk_window_get_scale_factor(gdk);
  std::vector<XRectangle> rectangles(cairo_region_num_rectangles(outline));
  for (std::size_t i = 0; i < rectangles.size(); ++i) {
    cairo_rectangle_int_t part;
    cairo_region_get_rectangle(outline, static_cast<int>(i), &part);
    rectangles[i] = XRectangle{static_cast<short>(part.x * scale), static_cast<short>(part.y * scale),
                               static_cast<unsigned short>(part.width * scale),
                               static_cast<unsigned short>(part.height * scale)};
  }
  XShapeCombineRectangles(display, id, ShapeBounding, 0, 0, rectangles.data(),
                          static_cast<int>(rectangles.size()), ShapeSet, YXBanded);
}

// A directly painted page cannot be see-through (see paints_directly), so a directly painted
// window gets its rounded corners from its shape instead: the desktop shows there, with or
// without a compositor. A maximised or fullscreen window keeps its square corners.
void on_size_allocate_shape(GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
  auto& native = static_cast<window*>(data)->handle();
  GdkWindow* gdk = gtk_widget_get_window(widget);
  const bool square =
      gdk && (gdk_window_get_state(gdk) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN));
  const int width = square ? 0 : allocation->width, height = square ? 0 : allocation->height;
  if (width == native.shaped_width && height == native.shaped_height) return;
  native.shaped_width = width;
  native.shaped_height = height;
  if (square) {
    native.shape_outline.reset();
    gtk_widget_shape_combine_region(widget, nullptr);
    shape_x_window_until_mapped(widget, nullptr);
    return;
  }
  native.shape_outline.reset(rounded_outline(width, height, native.shape_corner_radius));
  gtk_widget_shape_combine_region(widget, native.shape_outline.get());
  shape_x_window_until_mapped(widget, native.shape_outline.get());
}

// The window's first size comes before its X window exists.
void on_realize_shape(GtkWidget* widget, gpointer data) {
  const auto& native = static_cast<window*>(data)->handle();
  if (native.shape_outline) shape_x_window_until_mapped(widget, native.shape_outline.get());
}

gboolean on_window_state_shape(GtkWidget* widget, GdkEventWindowState*, gpointer data) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  on_size_allocate_shape(widget, &allocation, data);
  return FALSE;
}

void cut_rounded_corners(window& target, double radius) {
  auto& native = target.handle();
  native.shape_corner_radius = radius;
  g_signal_connect(native.gtk_window, "size-allocate", G_CALLBACK(on_size_allocate_shape), &target);
  g_signal_connect_after(native.gtk_window, "realize", G_CALLBACK(on_realize_shape), &target);
  g_signal_connect(native.gtk_window, "window-state-event", G_CALLBACK(on_window_state_shape), &target);
}

// Runs `fn(GtkWindow*)` on the main thread while the window lives.
template <typename T, typename F>
result<T> with_gtk_window(window::native& native, F&& fn) {
  return native.owner->run_on_main_and_wait([&]() -> result<T> {
    if (!native.alive) return fail("window destroyed");
    return fn(GTK_WINDOW(native.gtk_window));
  });
}

result<void> done() {
  return {};
}

// WebKit composites a page's layers with OpenGL at every frame; without a GPU that is a software
// rasteriser, which takes most of two cores while a list scrolls (frames of 90 ms), some 50 MB
// of the web process, and a first frame that comes later; with a desktop compositor too, where
// each frame of the sign-in screen's animations cost a third of a core. So without a GPU a
// window whose page is opaque inside its corners is painted directly, with the CPU, onto an
// opaque view of the window's ground colour, and its corners are cut out of the window's shape.
// Painted directly, a page that turns transparent somewhere would keep its old pixels there (a
// see-through corner would darken with each frame); over the opaque view it cannot. With a GPU,
// or for a page that is see-through (the capture panel's glass), WebKit composites.
bool paints_directly(const app::impl& self, const window_options& options) {
  return options.opaque_page && self.without_gpu;
}

// A see-through window needs a desktop compositor: on a screen without one, whatever the window
// leaves transparent shows black (the capture panel as it opens, and under its page until the
// page has grown to the window). There a transparent window without a ground of its own stands
// on the first page ground, like a directly painted window: the ground under an opaque view.
// The ground stays under that view after the page's first frame: a composited view shows
// nothing where it has no frame of its size yet (as it is first shown, after each resize),
// which there would be black.
std::optional<window_ground> ground_of(const app::impl& self, const window_options& options,
                                       GtkWidget* gtk_window) {
  if (!options.transparent) return std::nullopt;
  if (options.ground || gdk_screen_is_composited(gtk_widget_get_screen(gtk_window))) return options.ground;
  return window_ground{.rgb = self.page_ground, .corner_radius = 0};
}

}  // namespace

result<std::shared_ptr<window>> create_native_window(app::impl& self, const window_options& options) {
  auto native = std::make_unique<window::native>();
  native->owner = self.self;
  native->label = options.label;
  native->always_on_top = options.always_on_top;
  native->maximizable = options.maximizable;
  native->minimizable = options.minimizable;
  native->content_manager = glib_ref<WebKitUserContentManager>::take(webkit_user_content_manager_new());

  GtkWidget* gtk_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* as_window = GTK_WINDOW(gtk_window);
  gtk_window_set_title(as_window, options.title.c_str());
  gtk_window_set_decorated(as_window, options.decorations);
  gtk_window_set_resizable(as_window, options.resizable);
  gtk_window_set_deletable(as_window, options.closable);
  gtk_window_set_skip_taskbar_hint(as_window, options.skip_taskbar);
  gtk_window_set_keep_above(as_window, options.always_on_top);
  gtk_window_set_keep_below(as_window, options.always_on_bottom);
  gtk_window_set_accept_focus(as_window, options.focusable);
  gtk_window_set_focus_on_map(as_window, options.focus);
  if (options.visible_on_all_workspaces) gtk_window_stick(as_window);
  gtk_window_set_default_size(as_window, static_cast<int>(options.width), static_cast<int>(options.height));

  GdkGeometry limits{};
  int hints = 0;
  if (options.min_width || options.min_height) {
    limits.min_width = static_cast<int>(options.min_width.value_or(0));
    limits.min_height = static_cast<int>(options.min_height.value_or(0));
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (options.max_width || options.max_height) {
    limits.max_width = static_cast<int>(options.max_width.value_or(G_MAXSHORT));
    limits.max_height = static_cast<int>(options.max_height.value_or(G_MAXSHORT));
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints != 0)
    gtk_window_set_geometry_hints(as_window, nullptr, &limits, static_cast<GdkWindowHints>(hints));

  if (options.x && options.y) {
    gtk_window_move(as_window, static_cast<int>(*options.x), static_cast<int>(*options.y));
  } else if (options.center) {
    gtk_window_set_position(as_window, GTK_WIN_POS_CENTER);
  }
  if (options.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(gtk_window)))
      gtk_widget_set_visual(gtk_window, visual);
    gtk_widget_set_app_paintable(gtk_window, TRUE);
  }
  if (self.config.default_window_icon) {
    if (const auto icon = pixbuf_from(*self.config.default_window_icon))
      gtk_window_set_icon(as_window, icon.get());
  }

  native->ground = ground_of(self, options, gtk_window);
  native->page_ground = self.page_ground;
  // Without a compositor a transparent window is painted like a direct one, on its ground.
  const bool on_ground = paints_directly(self, options) || (native->ground && !options.ground);
  const std::optional<window_ground> ground = native->ground;
  native->gtk_window = gtk_window;
  auto created = std::make_shared<window>(std::move(native));
  window* raw = created.get();
  auto& handle = raw->handle();
  g_signal_connect(gtk_window, "delete-event", G_CALLBACK(on_delete_event), raw);
  g_signal_connect(gtk_window, "focus-in-event", G_CALLBACK(on_focus_change), raw);
  g_signal_connect(gtk_window, "focus-out-event", G_CALLBACK(on_focus_change), raw);
  g_signal_connect(gtk_window, "destroy", G_CALLBACK(on_destroy), raw);
  const bool direct = paints_directly(self, options);
  handle.reshown_corner_radius = options.reshown_corner_radius;
  if (handle.ground || options.reshown_corner_radius) watch_page_frames(*raw);
  handle.ground_stays = on_ground && !direct;
  if (handle.ground) paint_ground_until_page_draws(*raw, on_ground);
  if (options.reshown_corner_radius) cover_each_showing(*raw);
  if (direct && options.ground) cut_rounded_corners(*raw, options.ground->corner_radius);
  if (options.maximized) gtk_window_maximize(as_window);
  if (options.fullscreen) gtk_window_fullscreen(as_window);
  // The window shows now, in its ground, while its web view is made and its page starts.
  if (options.visible) {
    gtk_widget_show(gtk_window);
    gdk_display_flush(gtk_widget_get_display(gtk_window));
  }

  // Later views share the first view's web process.
  GtkWidget* view_widget =
      self.first_view
          ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", self.first_view,
                                    "user-content-manager", handle.content_manager.get(), nullptr))
          : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", self.web_context.get(),
                                    "user-content-manager", handle.content_manager.get(), nullptr));
  auto* view = WEBKIT_WEB_VIEW(view_widget);
  if (!self.first_view) self.first_view = view;
  handle.view = view;
  if (options.transparent) {
    const GdkRGBA behind_page = rgba_of(on_ground && ground ? ground->rgb : 0, on_ground ? 1.0 : 0.0);
    webkit_web_view_set_background_color(view, &behind_page);
  }
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  if (direct) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Our own pages copy share links once the service has made them, after the click's gesture
  // has passed; reading the clipboard stays refused.
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  gtk_container_add(GTK_CONTAINER(gtk_window), view_widget);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), raw);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
  attach_bridge(self, *raw);

  const std::string address = std::string(app_origin) + "/" + options.url;
  webkit_web_view_load_uri(view, address.c_str());
  gtk_widget_show(view_widget);
  // A window shown before it had its view gave the keyboard to no widget: the page takes it.
  if (options.visible) gtk_widget_grab_focus(view_widget);
  return created;
}

std::optional<std::uint32_t> rgb_from_text(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return rgb;
}

// ---- window ------------------------------------------------------------------------

window::window(std::unique_ptr<native> handle) : m_native(std::move(handle)) {}

window::~window() = default;

const std::string& window::label() const {
  return m_native->label;
}

bool window::is_alive() const {
  return m_native->owner->run_on_main_and_wait([this] { return m_native->alive; });
}

result<void> window::show() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    gtk_widget_show(GTK_WIDGET(w));
    return done();
  });
}

result<void> window::hide() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    gtk_widget_hide(GTK_WIDGET(w));
    return done();
  });
}

result<void> window::focus() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    gtk_window_present(w);
    return done();
  });
}

result<void> window::minimize() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    gtk_window_iconify(w);
    return done();
  });
}

result<void> window::unminimize() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    gtk_window_deiconify(w);
    return done();
  });
}

result<void> window::toggle_maximize() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    if (gtk_window_is_maximized(w)) {
      gtk_window_unmaximize(w);
    } else {
      gtk_window_maximize(w);
    }
    return done();
  });
}

result<void> window::set_fullscreen(bool fullscreen) {
  return with_gtk_window<void>(*m_native, [fullscreen](GtkWindow* w) {
    if (fullscreen) {
      gtk_window_fullscreen(w);
    } else {
      gtk_window_unfullscreen(w);
    }
    return done();
  });
}

result<void> window::close() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) {
    gtk_window_close(w);
    return done();
  });
}

result<void> window::start_dragging() {
  return with_gtk_window<void>(*m_native, [](GtkWindow* w) -> result<void> {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(w)));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return fail("no pointer");
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(w, 1, x, y, GDK_CURRENT_TIME);
    return done();
  });
}

namespace {

GdkWindowState state_of(GtkWindow* w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

}  // namespace

result<bool> window::is_visible() {
  return with_gtk_window<bool>(
      *m_native, [](GtkWindow* w) { return result<bool>(gtk_widget_get_visible(GTK_WIDGET(w))); });
}

result<bool> window::is_maximized() {
  return with_gtk_window<bool>(*m_native,
                               [](GtkWindow* w) { return result<bool>(gtk_window_is_maximized(w)); });
}

result<bool> window::is_minimized() {
  return with_gtk_window<bool>(
      *m_native, [](GtkWindow* w) { return result<bool>((state_of(w) & GDK_WINDOW_STATE_ICONIFIED) != 0); });
}

result<bool> window::is_fullscreen() {
  return with_gtk_window<bool>(
      *m_native, [](GtkWindow* w) { return result<bool>((state_of(w) & GDK_WINDOW_STATE_FULLSCREEN) != 0); });
}

result<bool> window::is_focused() {
  return with_gtk_window<bool>(*m_native, [](GtkWindow* w) { return result<bool>(gtk_window_is_active(w)); });
}

result<bool> window::is_decorated() {
  return with_gtk_window<bool>(*m_native,
                               [](GtkWindow* w) { return result<bool>(gtk_window_get_decorated(w)); });
}

result<bool> window::is_resizable() {
  return with_gtk_window<bool>(*m_native,
                               [](GtkWindow* w) { return result<bool>(gtk_window_get_resizable(w)); });
}

result<bool> window::is_closable() {
  return with_gtk_window<bool>(*m_native,
                               [](GtkWindow* w) { return result<bool>(gtk_window_get_deletable(w)); });
}

result<bool> window::is_maximizable() {
  return with_gtk_window<bool>(*m_native, [this](GtkWindow* w) {
    return result<bool>(m_native->maximizable && gtk_window_get_resizable(w));
  });
}

result<bool> window::is_minimizable() {
  return with_gtk_window<bool>(*m_native, [this](GtkWindow*) { return result<bool>(m_native->minimizable); });
}

result<bool> window::is_enabled() {
  return with_gtk_window<bool>(
      *m_native, [](GtkWindow* w) { return result<bool>(gtk_widget_is_sensitive(GTK_WIDGET(w))); });
}

result<bool> window::is_always_on_top() {
  return with_gtk_window<bool>(*m_native,
                               [this](GtkWindow*) { return result<bool>(m_native->always_on_top); });
}

result<std::string> window::title() {
  return with_gtk_window<std::string>(*m_native, [](GtkWindow* w) {
    const char* text = gtk_window_get_title(w);
    return result<std::string>(std::string(text ? text : ""));
  });
}

result<double> window::scale_factor() {
  return with_gtk_window<double>(
      *m_native, [](GtkWindow* w) { return result<double>(gtk_widget_get_scale_factor(GTK_WIDGET(w))); });
}

result<physical_size> window::inner_size() {
  return with_gtk_window<physical_size>(*m_native, [](GtkWindow* w) {
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    return result<physical_size>(physical_size{width * scale, height * scale});
  });
}

result<physical_size> window::outer_size() {
  return with_gtk_window<physical_size>(*m_native, [](GtkWindow* w) -> result<physical_size> {
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    if (!gdk) {
      // Never shown yet (a window created hidden): no frame, its requested size.
      int width = 0, height = 0;
      gtk_window_get_size(w, &width, &height);
      return physical_size{width * scale, height * scale};
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    return physical_size{frame.width * scale, frame.height * scale};
  });
}

result<physical_position> window::inner_position() {
  return with_gtk_window<physical_position>(*m_native, [](GtkWindow* w) -> result<physical_position> {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    if (!gdk) return fail("window not realized");
    int x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    return physical_position{x * scale, y * scale};
  });
}

result<physical_position> window::outer_position() {
  return with_gtk_window<physical_position>(*m_native, [](GtkWindow* w) -> result<physical_position> {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
    if (!gdk) return fail("window not realized");
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    return physical_position{frame.x * scale, frame.y * scale};
  });
}

result<std::optional<monitor_info>> window::current_monitor() {
  return with_gtk_window<std::optional<monitor_info>>(
      *m_native, [](GtkWindow* w) -> result<std::optional<monitor_info>> {
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
        GdkMonitor* monitor =
            gdk ? gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk) : nullptr;
        if (!monitor) return std::optional<monitor_info>{};
        return std::optional<monitor_info>(describe_monitor(monitor));
      });
}

result<void> window::set_inner_size(double width, double height) {
  return with_gtk_window<void>(*m_native, [=, this](GtkWindow* w) {
    // The page may report a frame of the old size before the new size reaches the window.
    if (m_native->covered) ask_for_frame(*m_native, static_cast<int>(width), static_cast<int>(height));
    // GTK sizes a window that is not resizable from its default size and its
    // page's natural height, never smaller; a size request of its own fixes the
    // size exactly.
    if (!gtk_window_get_resizable(w)) {
      gtk_widget_set_size_request(GTK_WIDGET(w), static_cast<int>(width), static_cast<int>(height));
    }
    gtk_window_resize(w, static_cast<int>(width), static_cast<int>(height));
    return done();
  });
}

result<void> window::set_position(physical_position position) {
  return with_gtk_window<void>(*m_native, [=](GtkWindow* w) {
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    gtk_window_move(w, position.x / scale, position.y / scale);
    return done();
  });
}

result<void> window::set_title(std::string_view text) {
  return with_gtk_window<void>(*m_native, [text = std::string(text)](GtkWindow* w) {
    gtk_window_set_title(w, text.c_str());
    return done();
  });
}

result<void> window::set_icon(const rgba_image& icon) {
  return with_gtk_window<void>(*m_native, [&icon](GtkWindow* w) -> result<void> {
    const auto pixbuf = pixbuf_from(icon);
    if (!pixbuf) return fail("the image has no pixels");
    gtk_window_set_icon(w, pixbuf.get());
    return done();
  });
}

void window::emit(std::string_view event, const nlohmann::json& payload) {
  m_native->owner->emit_to(m_native->label, event, payload);
}

}  // namespace korvel::platform
