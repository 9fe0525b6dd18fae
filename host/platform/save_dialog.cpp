#include "platform/save_dialog.hpp"

#include <gtk/gtk.h>

#include <future>
#include <memory>
#include <utility>

#include "platform/glib_ref.hpp"
#include "platform/user_dirs.hpp"

namespace korvel::platform {

namespace {

// The waiting task's side of one dialog. The dialog's signal holds it; when the
// dialog goes away without an answer (or is never made), the promise is
// dropped unanswered and the task reads that as no file chosen.
struct pending_choice {
  std::promise<save_choice> promise;
};

save_choice chosen_file(GtkFileChooser* chooser) {
  auto file = glib_ref<GFile>::take(gtk_file_chooser_get_file(chooser));
  if (!file) return std::optional<std::filesystem::path>{};
  g_autofree char* path = g_file_get_path(file.get());
  if (path == nullptr) {
    g_autofree char* uri = g_file_get_uri(file.get());
    return fail(std::string("not a local file: ") + (uri ? uri : "?"));
  }
  return std::optional<std::filesystem::path>(path);
}

void on_save_response(GtkDialog* dialog, gint response, gpointer data) {
  auto& pending = *static_cast<std::shared_ptr<pending_choice>*>(data);
  if (pending) {
    pending->promise.set_value(response == GTK_RESPONSE_ACCEPT ? chosen_file(GTK_FILE_CHOOSER(dialog))
                                                               : std::optional<std::filesystem::path>{});
    pending.reset();
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void free_pending(gpointer data, GClosure*) {
  delete static_cast<std::shared_ptr<pending_choice>*>(data);
}

void show_dialog(const std::string& suggested_name, std::shared_ptr<pending_choice> pending) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(nullptr, nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  // The dialog starts in the learner's documents, never in the folder the program was started from.
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), documents_dir().c_str());
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name.c_str());
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_save_response),
                        new std::shared_ptr<pending_choice>(std::move(pending)), free_pending,
                        GConnectFlags{});
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

std::filesystem::path documents_dir() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  std::error_code error;
  if (documents != nullptr && std::filesystem::is_directory(documents, error)) return documents;
  return home_dir().value_or(std::filesystem::path(g_get_home_dir()));
}

std::string print_file_name(std::string_view title) {
  std::string name;
  for (char c : title) {
    bool blank = c == '/' || c == '\\' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7f || c == ' ';
    if (blank) {
      if (!name.empty() && name.back() != ' ') name += ' ';
    } else {
      name += c;
    }
  }
  // No leading dot (a hidden file, or "..") and no trailing dot or space.
  auto first = name.find_first_not_of(" .");
  if (first == std::string::npos) return "Korvel";
  name.erase(0, first);
  name.erase(name.find_last_not_of(" .") + 1);
  return name;
}

save_choice ask_save_path(app& owner, const std::string& suggested_name) {
  auto pending = std::make_shared<pending_choice>();
  auto answer = pending->promise.get_future();
  owner.run_on_main([suggested_name, pending = std::move(pending)]() mutable {
    show_dialog(suggested_name, std::move(pending));
  });
  try {
    return answer.get();
  } catch (const std::future_error&) {
    // The dialog went away unanswered, or the main loop ended before showing it.
    return std::optional<std::filesystem::path>{};
  }
}

}  // namespace korvel::platform
