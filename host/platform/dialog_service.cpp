/*
 * Shows a modal GTK message box for a page and answers the page's call when the user responds,
 * without blocking the main loop. The command checks its arguments, builds the dialog and moves
 * the call's responder into the signal connection, which owns it from then on. The response
 * handler resolves the call and destroys the dialog.
 */
#include "platform/dialog_service.hpp"

#include <gtk/gtk.h>

#include "platform/app_impl.hpp"
#include "platform/plugin_args.hpp"

namespace korvel::platform {

namespace {

// The match is exact, so "Warning" or an unknown kind gives the info style.
GtkMessageType message_type(const std::string& kind) {
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

// The answer travels with the dialog and is given when the learner responds.
void on_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* responder = static_cast<invoke_responder*>(data);
  // Cancel resolves to false, and so does closing the dialog, which GTK reports as a response of
  // its own.
  responder->resolve(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
  // GTK leaves a dialog open after a response. Destroying it also drops the signal connection and
  // with it the responder.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Runs when the connection goes away, so the responder is freed even if the dialog is destroyed
// without a response.
void free_responder(gpointer data, GClosure*) {
  delete static_cast<invoke_responder*>(data);
}

void show_message(app& owner, invoke_call& call) {
  constexpr std::string_view command = "message";
  auto message = required_arg(call, command, "message");
  if (!message) return;
  if (!message->is_string()) {
    return call.responder.reject("invalid args `message` for command `message`: invalid type: " +
                                 std::string(message->type_name()) + ", expected a string");
  }
  const auto title = optional_string_arg(call, command, "title");
  const auto kind = optional_string_arg(call, command, "kind");
  const auto ok_label = optional_string_arg(call, command, "okButtonLabel");
  const auto cancel_label = optional_string_arg(call, command, "cancelButtonLabel");
  // One check covers the four optional arguments: if reading one of them has already answered the
  // call, no dialog may appear.
  if (call.responder.answered()) return;

  GtkWindow* parent = nullptr;
  // If the caller's window is gone, the dialog is shown without a parent.
  if (auto caller = owner.get_window(call.request.window_label); caller && caller->handle().alive)
    parent = GTK_WINDOW(caller->handle().gtk_window);
  // The "%s" keeps a percent sign in the page's message from being read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, message_type(kind.value_or("info")),
                                             GTK_BUTTONS_NONE, "%s", message->get<std::string>().c_str());
  if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  if (cancel_label) gtk_dialog_add_button(GTK_DIALOG(dialog), cancel_label->c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), ok_label.value_or("OK").c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // The responder is moved out here, so `call` must not be answered after this line.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_response),
                        new invoke_responder(std::move(call.responder)), free_responder, GConnectFlags{});
  gtk_widget_show(dialog);
}

class dialog_service final : public service {
 public:
  std::string_view name() const override { return "dialog"; }
  result<void> initialize(app& owner) override {
    owner.register_plugin_command("dialog|message", show_message);
    return {};
  }
};

}  // namespace

std::unique_ptr<service> make_dialog_service() {
  return std::make_unique<dialog_service>();
}

}  // namespace korvel::platform
