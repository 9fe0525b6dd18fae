#!/usr/bin/env python3
"""Opens a page in a WebKitGTK 4.1 web view (the engine and settings of the desktop host),
waits for `window.labelBenchResult`, prints it as JSON and exits. Usage: webview.py URL"""
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

TIMEOUT_S = 60
url = sys.argv[1]
outcome = {"error": "timed out"}

window = Gtk.Window(default_width=1280, default_height=900)
view = WebKit2.WebView()
window.add(view)
window.connect("destroy", Gtk.main_quit)


def on_result(webview, task):
    global outcome
    try:
        value = webview.evaluate_javascript_finish(task)
        text = value.to_json(0)
        if text and text != "null" and text != "undefined":
            outcome = json.loads(text)
            Gtk.main_quit()
            return
    except GLib.Error as error:
        outcome = {"error": error.message}
    GLib.timeout_add(100, ask)


def ask():
    view.evaluate_javascript("window.labelBenchResult ?? null", -1, None, None, None, on_result)
    return False


def give_up():
    Gtk.main_quit()
    return False


view.load_uri(url)
window.show_all()
GLib.timeout_add(100, ask)
GLib.timeout_add_seconds(TIMEOUT_S, give_up)
Gtk.main()
print(json.dumps(outcome))
