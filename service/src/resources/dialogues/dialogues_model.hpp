#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "resources/dialogues/dialogue_writer.hpp"
#include "resources/words/words_model.hpp"

// The learner's stored dialogues and what the writer reads to write one: the saved words of a
// theme, the saved phrases, the learner's name and the words' translations.
namespace korvel::service {

// A stored dialogue: pending while the writer works on it, then ready with its turns, or failed.
struct dialogue {
  std::string id;
  std::string status;  // "pending", "ready" or "failed"
  std::string title;
  std::string context;
  std::string source_language;
  std::string target_language;
  nlohmann::json turns;  // as the writer wrote them (written_dialogue::turns); empty until ready
  std::int64_t heard_count = 0;
};
// A dialogue of the learner's, by id; nothing when it is not theirs.
std::optional<dialogue> find_dialogue(connection& db, const std::string& learner_id, const std::string& id);
// The learner's dialogues in a target language, newest first.
std::vector<dialogue> find_dialogues(connection& db, const std::string& learner_id,
                                     const std::string& language);
void delete_dialogue(connection& db, const std::string& learner_id, const std::string& id);
void count_dialogue_heard(connection& db, const std::string& id);

// True while one of the learner's dialogues is still being written.
bool is_writing_dialogue(connection& db, const std::string& learner_id);
// Stores a pending dialogue of a theme and gives its id.
std::string insert_pending_dialogue(connection& db, const std::string& learner_id, const std::string& context,
                                    const std::string& source_language, const std::string& target_language,
                                    unix_seconds now);
// Sets a dialogue back to pending for the writer to try again.
void mark_dialogue_pending(connection& db, const std::string& id);

// What the writer needs of a pending dialogue.
struct pending_dialogue {
  std::string learner_id;
  std::string context;
  std::string source_language;
  std::string target_language;
};
std::optional<pending_dialogue> find_pending_dialogue(connection& db, const std::string& id);
// Marks a pending dialogue ready with what was written, or failed when nothing was.
void finish_dialogue(connection& db, const std::string& id, const std::optional<written_dialogue>& written);
void fail_dialogue(connection& db, const std::string& id);

// A theme of the learner's saved words and how many words it holds.
struct theme_count {
  std::string context;
  std::int64_t word_count;
};
// The themes of the saved words in scope, the fullest first.
std::vector<theme_count> count_theme_words(connection& db, const word_scope& scope);
// The learner's saved words of a theme in scope, oldest first.
std::vector<std::int64_t> theme_word_ids(connection& db, const word_scope& scope, const std::string& context);

// The learner's saved phrases in the dialogue's language, oldest first, each by the rendering
// in use; glossed with what the learner wrote when that is in the dialogue's source language.
std::vector<dialogue_phrase> saved_phrases(connection& db, const std::string& learner_id,
                                           const std::string& target_language,
                                           const std::string& source_language);
// The name a learner goes by in their dialogues.
std::string learner_name(connection& db, const std::string& learner_id);
// Each saved word's translation into the dialogue's source language, where its analysis gave one.
std::map<std::int64_t, std::string> translations_of(connection& db, const std::vector<std::int64_t>& ids,
                                                    const std::string& language);

}  // namespace korvel::service
