/*
 * Counts with GLib, passing the byte length because a view need not be NUL-terminated.
 */
#include "http/text_length.hpp"

#include <glib.h>

namespace korvel::service {

std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace korvel::service
