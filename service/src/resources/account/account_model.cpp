/*
 * Removes a learner with one delete; an id that matches no row changes nothing.
 */
#include "resources/account/account_model.hpp"

namespace korvel::service {

void delete_learner(connection& db, const std::string& learner_id) {
  auto q = db.prepare("DELETE FROM learner WHERE id = :id");
  q->bind(":id", learner_id).run();
}

}  // namespace korvel::service
