// The desktop's dark or light preference, from the desktop portal's setting
// org.freedesktop.appearance color-scheme on the session bus, followed while the
// program runs. Pages see it as their preferred colour scheme
// (prefers-color-scheme), so the "system" appearance follows the desktop.
#pragma once

namespace korvel::platform {

// Reads the setting once (without waiting for the answer) and follows its
// changes. Without a session bus or a portal nothing changes. Main thread,
// once GTK has started.
void follow_desktop_color_scheme();

}  // namespace korvel::platform
