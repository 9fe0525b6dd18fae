// The allocator settings the host gives the WebKit processes it starts, through the
// environment (see give_freed_memory_back in app.cpp). Programs it opens for the learner, such
// as the default browser, start without them.
#pragma once

namespace korvel::platform {

inline constexpr const char* webkit_malloc_tunables =
    "glibc.malloc.mmap_threshold=131072:glibc.malloc.arena_max=2";

}  // namespace korvel::platform
