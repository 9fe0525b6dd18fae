#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.hpp"
#include "db/sqlite.hpp"
#include "resources/words/words_model.hpp"

// The review schedule of saved words: five Leitner boxes. A saved word starts in box 1, due at
// once. A review answered right moves the word one box up (box 5 stays), a wrong one sends it
// back to box 1; either way the word is next due one interval of its new box after the review.
// A right answer before the word is due proves nothing the box did not already hold: the word
// keeps its box and its due time (two right answers on one day do not make a week's interval).
namespace korvel::service {

inline constexpr unix_seconds schedule_day = 86'400;

// The interval of each box, box 1 first. This table is the whole schedule.
inline constexpr std::array<unix_seconds, 5> box_intervals = {
    1 * schedule_day, 3 * schedule_day, 7 * schedule_day, 14 * schedule_day, 30 * schedule_day};

// A word is slipping once it has been due for this long; a right answer then rescues it.
inline constexpr unix_seconds slipping_after = schedule_day;

int box_after(int box, bool correct);
unix_seconds due_after_review(int box, unix_seconds reviewed_at);
// The box and due time after a review of a word in `box`, due at `due_at`.
std::pair<int, unix_seconds> after_review(int box, unix_seconds due_at, bool correct, unix_seconds now);
// "learning" (boxes 1-2), "settling" (3-4), "settled" (5).
std::string_view band_of_box(int box);

// One word's verdict in a finished session.
struct word_review {
  std::int64_t user_vocabulary_id;
  bool correct;
};
// Moves each word's box and due time and writes its review.
void record_reviews(connection& db, const std::string& session_id, const std::vector<word_review>& reviews,
                    unix_seconds now);

// A saved phrase follows the same boxes: each answer of an item that practises it is one
// review, written when the answer is graded. Nothing happens when the phrase is gone.
void record_phrase_review(connection& db, std::int64_t user_phrase_id, const std::string& session_id,
                          bool correct, unix_seconds now);

// The schedule groups (due now, within a week, later), the memory bands and the rescued words.
enum class practice_group { now, this_week, later, learning, settling, settled, rescued };
std::optional<practice_group> parse_practice_group(std::string_view text);

// A saved word of a schedule group.
struct group_word {
  std::int64_t vocabulary_id = 0;  // the shared entry
  std::string lemma;
  std::string part_of_speech;
  unix_seconds due_at = 0;
  std::int64_t box = 1;
};
struct group_words {
  std::vector<group_word> words;
  std::int64_t total = 0;  // the words of the whole group
};
// The first `limit` words of the group, soonest due first.
group_words practice_words(connection& db, const word_scope& scope, practice_group group, int limit,
                           unix_seconds now);
// The shared-entry ids of every word of the group.
std::vector<std::string> practice_word_ids(connection& db, const word_scope& scope, practice_group group,
                                           unix_seconds now);
std::int64_t practice_group_size(connection& db, const word_scope& scope, practice_group group,
                                 unix_seconds now);
// The first due time still ahead, if any word has one.
std::optional<unix_seconds> next_due_at(connection& db, const word_scope& scope, unix_seconds now);

struct review {
  unix_seconds reviewed_at = 0;
  std::int64_t box = 0;  // the box the item went to
  bool is_correct = false;
};
// The reviews of a word or a phrase, as their logs show them.
struct review_history {
  std::vector<review> reviews;  // in the order they happened
  std::optional<unix_seconds> next_due_at;
  std::int64_t miss_count = 0;
  std::int64_t current_box = 1;
};
// `reviews` yields reviewed_at, box and is_correct in the order they happened; the misses are
// counted from them.
review_history review_log(statement& reviews, std::optional<unix_seconds> next_due_at,
                          std::int64_t current_box);

// The review history of the learner's word of a shared entry; nothing when they have not saved it.
std::optional<review_history> word_log(connection& db, const std::string& learner_id,
                                       std::string_view vocabulary_id);

// The learner's words in scope for a new session: due words first (longest due first), then
// the lowest boxes and the soonest due. Saved-word ids.
std::vector<std::int64_t> words_to_practise(connection& db, const word_scope& scope, unix_seconds now,
                                            int count);

}  // namespace korvel::service
