/*
 * Reads the clipboard text through a chain of GTK callbacks, each of which starts the next request
 * or gives the answer. The offered targets come first, then the password hint if it is among them,
 * then the text itself. One heap-allocated read_request travels the whole chain as a raw pointer,
 * and the callback that ends the chain takes it into a unique_ptr, answers and frees it.
 */
#include "platform/clipboard.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string_view>
#include <vector>

namespace korvel::platform {
namespace {

constexpr const char* secret_hint_target = "x-kde-passwordManagerHint";

struct read_request {
  std::function<void(std::optional<std::string>)> done;

  void answer(std::optional<std::string> text) {
    try {
      // An empty `done` throws here too and ends in the same catch.
      done(std::move(text));
    } catch (...) {
      // Nothing may travel back into GTK's callback.
    }
  }
};

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
  std::unique_ptr<read_request> request(static_cast<read_request*>(data));
  if (!text) return request->answer(std::nullopt);
  // The answer is copied into a std::string before g_autofree releases this buffer.
  g_autofree gchar* valid = g_utf8_make_valid(text, -1);
  request->answer(std::string(valid));
}

bool is_secret(GtkSelectionData* data) {
  // GTK reports a length of -1 for a failed conversion, so failed and empty hints both count as
  // not secret.
  if (!data || gtk_selection_data_get_length(data) <= 0) return false;
  // Selection data is counted bytes: "secret" sent with a closing NUL has length 7 and matches
  // once trimmed to 6.
  std::string_view value(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)),
                         static_cast<std::size_t>(gtk_selection_data_get_length(data)));
  while (!value.empty() && (value.back() == '\0' || value.back() == '\n')) value.remove_suffix(1);
  return value == "secret";
}

// UTF-8 text as the owner sent it: ill-formed bytes, which GTK's own text request
// would refuse whole, are replaced here instead.
void on_utf8_contents(GtkClipboard*, GtkSelectionData* data, gpointer user_data) {
  std::unique_ptr<read_request> request(static_cast<read_request*>(user_data));
  const gint length = data ? gtk_selection_data_get_length(data) : -1;
  // Length 0 is not a failure: it answers with an empty string, while a negative length answers
  // with nothing.
  if (length < 0) return request->answer(std::nullopt);
  const auto* bytes = reinterpret_cast<const gchar*>(gtk_selection_data_get_data(data));
  g_autofree gchar* valid = g_utf8_make_valid(bytes ? bytes : "", length);
  request->answer(std::string(valid));
}

// Asks for the text in the best form the owner offers: UTF-8 as raw bytes, any
// other text form through GTK's conversion.
void request_text(GtkClipboard* clipboard, GdkAtom* atoms, gint count, gpointer data) {
  const GdkAtom utf8_targets[] = {gdk_atom_intern_static_string("UTF8_STRING"),
                                  gdk_atom_intern_static_string("text/plain;charset=utf-8")};
  // The outer loop sets the preference: UTF8_STRING wins even if the owner lists
  // text/plain;charset=utf-8 before it.
  for (const GdkAtom wanted : utf8_targets) {
    for (gint i = 0; i < count; ++i) {
      if (atoms[i] == wanted)
        return gtk_clipboard_request_contents(clipboard, wanted, on_utf8_contents, data);
    }
  }
  gtk_clipboard_request_text(clipboard, on_text, data);
}

// Carries the read across the hint request. The atoms are a copy because GTK's array is only good
// during its callback; `request` is a plain pointer, so whoever takes it next must free it.
struct targets_and_request {
  std::vector<GdkAtom> atoms;
  read_request* request;
};

void on_secret_hint(GtkClipboard* clipboard, GtkSelectionData* data, gpointer user_data) {
  std::unique_ptr<targets_and_request> pending(static_cast<targets_and_request*>(user_data));
  if (is_secret(data)) {
    std::unique_ptr<read_request> request(pending->request);
    return request->answer(std::nullopt);
  }
  request_text(clipboard, pending->atoms.data(), static_cast<gint>(pending->atoms.size()), pending->request);
}

void on_targets(GtkClipboard* clipboard, GdkAtom* atoms, gint count, gpointer data) {
  // An owner that does not answer TARGETS may still give text; it is asked directly.
  if (!atoms) return gtk_clipboard_request_text(clipboard, on_text, data);
  if (!gtk_targets_include_text(atoms, count)) {
    std::unique_ptr<read_request> request(static_cast<read_request*>(data));
    return request->answer(std::nullopt);
  }
  const GdkAtom hint = gdk_atom_intern_static_string(secret_hint_target);
  for (gint i = 0; i < count; ++i) {
    if (atoms[i] != hint) continue;
    auto* pending = new targets_and_request{{atoms, atoms + count}, static_cast<read_request*>(data)};
    return gtk_clipboard_request_contents(clipboard, hint, on_secret_hint, pending);
  }
  request_text(clipboard, atoms, count, data);
}

}  // namespace

void read_clipboard_text(std::function<void(std::optional<std::string>)> done) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_request_targets(clipboard, on_targets, new read_request{std::move(done)});
}

}  // namespace korvel::platform
