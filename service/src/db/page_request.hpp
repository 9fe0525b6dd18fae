#pragma once

#include <cstdint>

namespace korvel::service {

// One page of a list: `page` counts from 1, each holds `limit` rows.
struct page_request {
  int page = 1;
  int limit = 20;
  std::int64_t offset() const { return static_cast<std::int64_t>(page - 1) * limit; }
};

}  // namespace korvel::service
