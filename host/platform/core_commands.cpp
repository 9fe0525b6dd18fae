// The platform commands every page may use as far as the permission list allows:
// window queries and operations, events between pages, and the app's identity.
// Registered by the builder; they run on the main thread.
#include <gtk/gtk.h>

#include "platform/app_impl.hpp"
#include "platform/core_commands.hpp"
#include "platform/plugin_args.hpp"

namespace korvel::platform {

namespace {

using json = nlohmann::json;

// The window a call is about: the label in its arguments, or the caller's own.
std::shared_ptr<window> target_window(app& owner, const invoke_call& call) {
  // A label that is not a string counts as absent and the caller's window is used. A string label
  // is looked up as given, with no fallback to the caller when it matches no window.
  const auto& args = call.request.args;
  if (args.is_object() && args.contains("label") && args["label"].is_string())
    return owner.get_window(args["label"].get<std::string>());
  return owner.get_window(call.request.window_label);
}

// An 800 by 600 size becomes an object with width 800 and height 600; pages read these key names,
// so they are part of the interface.
json to_json(const physical_size& size) {
  return {{"width", size.width}, {"height", size.height}};
}
json to_json(const physical_position& position) {
  return {{"x", position.x}, {"y", position.y}};
}
json to_json(const std::optional<monitor_info>& monitor) {
  // No monitor is a valid answer, given to the page as JSON null and not as an error.
  if (!monitor) return nullptr;
  return {{"name", monitor->name},
          {"position", to_json(monitor->position)},
          {"size", to_json(monitor->size)},
          {"scaleFactor", monitor->scale_factor}};
}

// Picks the conversion at compile time: the listed types use the overloads above, while booleans,
// strings and numbers go straight to json. A query that returns a new struct needs an overload and
// an entry in this list, unless json can convert it by itself.
template <typename T>
json to_json_value(const T& value) {
  if constexpr (std::is_same_v<T, physical_size> || std::is_same_v<T, physical_position> ||
                std::is_same_v<T, std::optional<monitor_info>>) {
    return to_json(value);
  } else {
    return json(value);
  }
}

// Turns an operation's outcome into the call's one answer: its error text as a rejection, or a
// resolve without a value.
void answer_void(invoke_call& call, result<void> outcome) {
  if (!outcome) return call.responder.reject(outcome.error_text());
  call.responder.resolve();
}

// A window command: finds the window, then runs `body` on it.
template <typename F>
plugin_command on_window(F body) {
  // `body` is captured by copy because the command runs long after registration has returned. The
  // shared_ptr in `target` keeps the window object alive until `body` is done, even when the
  // action closes that window.
  return [body](app& owner, invoke_call& call) {
    auto target = target_window(owner, call);
    if (!target) return call.responder.reject("window not found");
    body(owner, *target, call);
  };
}

// Builds a command from a function that reads one property: a failed result rejects with its error
// text, a good one is converted by to_json_value. The window lookup and its rejection come from
// on_window.
template <typename Q>
plugin_command window_query(Q query) {
  return on_window([query](app&, window& target, invoke_call& call) {
    auto outcome = query(target);
    if (!outcome) return call.responder.reject(outcome.error_text());
    call.responder.resolve(to_json_value(outcome.value()));
  });
}

// The counterpart for operations that return result<void>; the page learns only whether it worked.
template <typename A>
plugin_command window_action(A action) {
  return on_window([action](app&, window& target, invoke_call& call) { answer_void(call, action(target)); });
}

// Answers each call with the same stored value and looks up no window.
plugin_command constant(json value) {
  return [value](app&, invoke_call& call) { call.responder.resolve(value); };
}

// Command names have the form "group|command". The ones built with on_window, window_query or
// window_action accept an optional `label` argument; the ones registered with a bare lambda
// further down ignore it.
void register_window_commands(app& owner) {
  owner.register_plugin_command("window|close", window_action([](window& w) { return w.close(); }));
  owner.register_plugin_command("window|hide", window_action([](window& w) { return w.hide(); }));
  owner.register_plugin_command("window|minimize", window_action([](window& w) { return w.minimize(); }));
  owner.register_plugin_command("window|toggle_maximize",
                                window_action([](window& w) { return w.toggle_maximize(); }));
  // The page's own title bar asks this on a double click; a window that may not be
  // resized keeps its size.
  owner.register_plugin_command("window|internal_toggle_maximize",
                                window_action([](window& w) -> result<void> {
                                  // Only a successful query that says false stops the toggle; if
                                  // the query itself fails, the toggle is still tried. The empty
                                  // result counts as success, so the page's call resolves although
                                  // nothing changed.
                                  auto resizable = w.is_resizable();
                                  if (resizable && !resizable.value()) return {};
                                  return w.toggle_maximize();
                                }));
  owner.register_plugin_command("window|start_dragging",
                                window_action([](window& w) { return w.start_dragging(); }));
  owner.register_plugin_command(
      "window|set_fullscreen", on_window([](app&, window& target, invoke_call& call) {
        // The bare return leaves the answer for a missing argument to required_arg. The window has
        // been looked up by now, so an unknown label is reported before a bad `value`.
        auto value = required_arg(call, "set_fullscreen", "value");
        if (!value) return;
        // Checked before get<bool>(), which throws on any other JSON type. A `value` of 1 is
        // rejected with "invalid type: number, expected a boolean".
        if (!value->is_boolean()) {
          return call.responder.reject("invalid args `value` for command `set_fullscreen`: invalid type: " +
                                       std::string(value->type_name()) + ", expected a boolean");
        }
        answer_void(call, target.set_fullscreen(value->get<bool>()));
      }));

  // From here on the commands only read state, and each answers with the bare value, not wrapped
  // in an object.
  owner.register_plugin_command("window|is_visible", window_query([](window& w) { return w.is_visible(); }));
  owner.register_plugin_command("window|is_maximized",
                                window_query([](window& w) { return w.is_maximized(); }));
  owner.register_plugin_command("window|is_minimized",
                                window_query([](window& w) { return w.is_minimized(); }));
  owner.register_plugin_command("window|is_fullscreen",
                                window_query([](window& w) { return w.is_fullscreen(); }));
  owner.register_plugin_command("window|is_focused", window_query([](window& w) { return w.is_focused(); }));
  owner.register_plugin_command("window|is_decorated",
                                window_query([](window& w) { return w.is_decorated(); }));
  owner.register_plugin_command("window|is_resizable",
                                window_query([](window& w) { return w.is_resizable(); }));
  owner.register_plugin_command("window|title", window_query([](window& w) { return w.title(); }));
  owner.register_plugin_command("window|scale_factor",
                                window_query([](window& w) { return w.scale_factor(); }));
  owner.register_plugin_command("window|inner_size", window_query([](window& w) { return w.inner_size(); }));
  owner.register_plugin_command("window|outer_size", window_query([](window& w) { return w.outer_size(); }));
  owner.register_plugin_command("window|inner_position",
                                window_query([](window& w) { return w.inner_position(); }));
  owner.register_plugin_command("window|outer_position",
                                window_query([](window& w) { return w.outer_position(); }));
  // This can succeed and still answer null, when the window has no current monitor.
  owner.register_plugin_command("window|current_monitor",
                                window_query([](window& w) { return w.current_monitor(); }));
  owner.register_plugin_command("window|is_closable",
                                window_query([](window& w) { return w.is_closable(); }));
  owner.register_plugin_command("window|is_maximizable",
                                window_query([](window& w) { return w.is_maximizable(); }));
  owner.register_plugin_command("window|is_minimizable",
                                window_query([](window& w) { return w.is_minimizable(); }));
  owner.register_plugin_command("window|is_enabled", window_query([](window& w) { return w.is_enabled(); }));
  owner.register_plugin_command("window|is_always_on_top",
                                window_query([](window& w) { return w.is_always_on_top(); }));
  owner.register_plugin_command("window|get_all_windows", [](app& me, invoke_call& call) {
    // Starting from json::array() makes an empty list reach the page as [] and not as null.
    json labels = json::array();
    for (const auto& each : me.windows()) labels.push_back(each->label());
    call.responder.resolve(labels);
  });
  owner.register_plugin_command("window|primary_monitor", [](app& me, invoke_call& call) {
    call.responder.resolve(to_json(me.primary_monitor()));
  });
  owner.register_plugin_command("window|available_monitors", [](app& me, invoke_call& call) {
    json monitors = json::array();
    // Wrapped in an optional because the monitor conversion exists only in that form.
    for (const auto& monitor : me.available_monitors()) monitors.push_back(to_json(std::optional(monitor)));
    call.responder.resolve(monitors);
  });
  owner.register_plugin_command("window|cursor_position", [](app& me, invoke_call& call) {
    auto position = me.cursor_position();
    // Unlike a missing monitor, a missing pointer position rejects the call.
    if (!position) return call.responder.reject("no pointer");
    call.responder.resolve(to_json(*position));
  });
}

// Listeners live in the pages; the host only routes events to the pages.
void register_event_commands(app& owner) {
  // Nothing is stored here: the page gets its own `handler` value back, or null if it sent none.
  // `event` only has to be present, its type is not checked.
  owner.register_plugin_command("event|listen", [](app&, invoke_call& call) {
    if (!required_arg(call, "listen", "event")) return;
    const auto& args = call.request.args;
    // `args` is const, and operator[] on a const json must not be used with a missing key, so
    // contains() comes first.
    call.responder.resolve(args.contains("handler") ? args["handler"] : json(nullptr));
  });
  // With no listener recorded in the host there is nothing to remove, so this resolves whatever
  // the arguments are.
  owner.register_plugin_command("event|unlisten", [](app&, invoke_call& call) { call.responder.resolve(); });
  owner.register_plugin_command("event|emit", [](app& me, invoke_call& call) {
    auto event = required_arg(call, "emit", "event");
    if (!event) return;
    // get<std::string>() below would throw on another type, so the page gets a readable rejection
    // instead.
    if (!event->is_string())
      return call.responder.reject("invalid args `event` for command `emit`: expected a string");
    const auto& args = call.request.args;
    // An event sent without `payload` goes out with null.
    me.emit_all(event->get<std::string>(), args.contains("payload") ? args["payload"] : json(nullptr));
    call.responder.resolve();
  });
  owner.register_plugin_command("event|emit_to", [](app& me, invoke_call& call) {
    // `target` is checked before `event`, so a call lacking both is told about `target`.
    auto target = required_arg(call, "emit_to", "target");
    if (!target) return;
    auto event = required_arg(call, "emit_to", "event");
    if (!event) return;
    if (!event->is_string())
      return call.responder.reject("invalid args `event` for command `emit_to`: expected a string");
    // The target is a label, or an object carrying one.
    std::string label;
    // Both "main" and an object whose `label` is "main" give the label main.
    if (target->is_string()) label = target->get<std::string>();
    if (target->is_object() && target->contains("label") && (*target)["label"].is_string())
      label = (*target)["label"].get<std::string>();
    const auto& args = call.request.args;
    // No window is looked up here, so unlike the window commands this has no "window not found"
    // answer: the call resolves once emit_to returns.
    me.emit_to(label, event->get<std::string>(), args.contains("payload") ? args["payload"] : json(nullptr));
    call.responder.resolve();
  });
}

// These read config() at each call, not at registration, so they answer with what it holds at that
// moment.
void register_app_commands(app& owner) {
  owner.register_plugin_command(
      "app|name", [](app& me, invoke_call& call) { call.responder.resolve(me.config().product_name); });
  owner.register_plugin_command(
      "app|version", [](app& me, invoke_call& call) { call.responder.resolve(me.config().version); });
  owner.register_plugin_command(
      "app|identifier", [](app& me, invoke_call& call) { call.responder.resolve(me.config().identifier); });
  owner.register_plugin_command("app|supports_multiple_windows", constant(true));
}

}  // namespace

// The three groups use different name prefixes, so their order does not matter.
void register_core_commands(app& owner) {
  register_window_commands(owner);
  register_event_commands(owner);
  register_app_commands(owner);
}

}  // namespace korvel::platform
