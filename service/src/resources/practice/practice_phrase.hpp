#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "resources/words/words_model.hpp"

// A saved phrase as the exercise builder sees it: what the learner wanted to say and the
// rendering they chose to learn, with its place in the phrase schedule.
namespace korvel::service {

struct practice_phrase {
  std::int64_t id = 0;  // the saved phrase (user_phrase)
  std::string source_text;
  std::string target_language;
  std::string text;                     // the rendering in use
  std::string kind;                     // "fixed" or "frame"
  std::string frame;                    // the pattern of a frame rendering (its text when it names none)
  std::vector<std::string> renderings;  // the text of every saved rendering, the one in use first
  int box = 1;
  unix_seconds due_at = 0;  // a phrase never practised is due since it was saved
};

// Every phrase of the learner in the scope's language (all when it names none), the ones to
// practise first first: due ones (longest due first), then the lowest boxes and the soonest due.
std::vector<practice_phrase> load_practice_phrases(connection& db, const word_scope& scope, unix_seconds now);

}  // namespace korvel::service
