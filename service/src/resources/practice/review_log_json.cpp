/*
 * Converts a review history to its JSON answer, keeping the reviews in their given order; without
 * a next due time the member is still present, as an explicit null.
 */
#include "resources/practice/review_log_json.hpp"

namespace korvel::service {

nlohmann::json review_log_json(const review_history& log) {
  auto reviews = nlohmann::json::array();
  for (const auto& review : log.reviews) {
    reviews.push_back({{"reviewedAt", iso8601(review.reviewed_at)},
                       {"leitnerBox", review.box},
                       {"isCorrect", review.is_correct}});
  }
  return {
      {"reviews", std::move(reviews)},
      {"nextDueAt", log.next_due_at ? nlohmann::json(iso8601(*log.next_due_at)) : nlohmann::json(nullptr)},
      {"missCount", log.miss_count},
      {"currentBox", log.current_box}};
}

}  // namespace korvel::service
