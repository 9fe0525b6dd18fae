/* The floor of the stack: one GTK 3 window holding one WebKitGTK 4.1 view that loads a
 * one-line page, the same size as the program's main window. Nothing else.
 * `floor PAGE.html` loads that page instead (idle.mjs: the floor drawing what a screen moves).
 * `floor --paint-directly [PAGE.html]` paints the page with the CPU, without WebKit's
 * compositing, as the program's main window does where it has no GPU: the same web view as the
 * program's, with nothing of the program's own around it. */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const gboolean directly = argc > 1 && strcmp(argv[1], "--paint-directly") == 0;
  const char* page_file = argc > (directly ? 2 : 1) ? argv[directly ? 2 : 1] : NULL;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 832);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* view = webkit_web_view_new();
  if (directly)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(window), view);
  gchar* page = NULL;
  if (page_file && !g_file_get_contents(page_file, &page, NULL, NULL)) return 1;
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page ? page : "<p>One line of text on the page.</p>",
                            NULL);
  g_free(page);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
