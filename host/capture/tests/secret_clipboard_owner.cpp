// A clipboard owner for the desktop tests: offers a text the way a password
// manager does, with the `x-kde-passwordManagerHint` target holding "secret",
// prints "ready" once it owns the clipboard, then "hint" or "text" each time a
// reader asks for the hint or the text, and ends when another program takes the
// clipboard over.
//   korvel-test-secret-clipboard TEXT
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

namespace {

enum target_info : guint { text_target = 1, hint_target = 2 };

void on_get(GtkClipboard*, GtkSelectionData* data, guint info, gpointer text) {
  if (info == hint_target) {
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                           reinterpret_cast<const guchar*>("secret"), 6);
  } else {
    gtk_selection_data_set_text(data, static_cast<const char*>(text), -1);
  }
  std::printf("%s\n", info == hint_target ? "hint" : "text");
  std::fflush(stdout);
}

void on_clear(GtkClipboard*, gpointer) {
  gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TEXT\n", argv[0]);
    return 2;
  }
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, text_target);
  gtk_target_list_add(list, gdk_atom_intern_static_string("x-kde-passwordManagerHint"), 0, hint_target);
  gint count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!gtk_clipboard_set_with_data(clipboard, targets, count, on_get, on_clear, argv[1])) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  gtk_main();
  gtk_target_table_free(targets, count);
  gtk_target_list_unref(list);
  return 0;
}
