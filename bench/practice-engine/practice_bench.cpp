// The practice engine's speed with a learner of 1,000 saved words and 200 saved phrases: building a 20-item
// session, grading one answer and the statistics call, each measured many times in the service itself (no
// HTTP), on a database file like the service's own.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <vector>

#include <unistd.h>

#include "analysis/lexicon_analyzer.hpp"
#include "analysis/wordnet.hpp"
#include "db/migrations.hpp"
#include "db/sqlite.hpp"
#include "resources/phrases/phrases_model.hpp"
#include "resources/practice/practice_stats.hpp"
#include "resources/practice/sessions.hpp"
#include "resources/resources.hpp"
#include "resources/words/words_model.hpp"

using namespace korvel::service;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr int word_count = 1000;
constexpr int phrase_count = 200;
// A fixed time instead of the wall clock, so saving and practising fall at the same moments in
// every run. Round r of the loop in main uses start_time + r, so the last one is 99 seconds after
// the saving.
constexpr unix_seconds start_time = 1'800'000'000;

double ms_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

struct figures {
  double p50, p99;
};
// Takes the samples by value, so sorting leaves the caller's order alone. The rank is q times the
// count, cut to a whole number and held to the last index: of 100 samples p50 is the one at index
// 50 and p99 the one at index 99, the slowest. Needs at least one sample.
figures percentiles(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) {
    return samples[std::min(samples.size() - 1, std::size_t(q * double(samples.size())))];
  };
  return {at(0.5), at(0.99)};
}

// The commonest English nouns, verbs and adjectives WordNet counts, analysed in one of their
// own example sentences, as the capture view would save them.
void save_words(connection& db, const std::string& learner, unix_seconds now) {
  auto& analyzer = shared_lexicon_analyzer();
  const auto& lexicon = analyzer.database();
  std::vector<std::pair<std::string, int>> common;
  for (auto pos : {korvel::analysis::word_class::noun, korvel::analysis::word_class::verb,
                   korvel::analysis::word_class::adjective}) {
    for (const auto& [lemma, count] : lexicon.tagged_counts(pos)) {
      // An underscore marks a lemma of several words, which is left out, as are lemmas of three
      // letters or fewer.
      if (lemma.find('_') == std::string::npos && lemma.size() > 3) common.emplace_back(lemma, count);
    }
  }
  // One ranking over the three classes, highest count first. A lemma counted in two classes stands
  // in it twice.
  std::sort(common.begin(), common.end(), [](auto& a, auto& b) { return a.second > b.second; });
  int saved = 0;
  for (const auto& [lemma, count] : common) {
    if (saved == word_count) break;
    try {
      auto analysis =
          analyzer.analyze({lemma, "They talked about the " + lemma + " for a long time.", "en", {}});
      analysis["language"] = "en";
      analysis["sourceText"] = "They talked about the " + lemma + " for a long time.";
      // Only a newly created entry counts, so a lemma that comes round again and adds nothing does
      // not use up one of the 1,000 places. A word that throws is skipped, and the next in the
      // ranking is tried.
      if (save_word(db, learner, analysis, now).created) ++saved;
    } catch (const std::exception&) {
    }
  }
}

// Phrases as the phrasebook keeps them: set phrases and, one in five, a pattern with a gap.
void save_phrases(connection& db, const std::string& learner, unix_seconds now) {
  phrase_languages languages{"de", "en", std::nullopt};
  for (int i = 0; i < phrase_count; ++i) {
    // The number goes into both the phrase and its source sentence, so no two of them have the
    // same text.
    auto n = std::to_string(i);
    bool frame = i % 5 == 0;
    std::string text =
        frame ? "Could you bring me … number " + n : "See you at the station number " + n + "!";
    phrase_rendering rendering{text, frame ? "frame" : "fixed", "neutral", "literal"};
    if (frame) rendering.frame = text;
    save_phrase(db, learner, languages, {"Satz " + n, "", {rendering}}, now);
  }
}

}  // namespace

int main() {
  // The process id keeps runs at the same time out of each other's database.
  auto dir = std::filesystem::temp_directory_path() / ("korvel-practice-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = (dir / "korvel.db").string();
  {
    connection db(path);
    migrate(db, schema_migrations());
    db.exec(
        "INSERT INTO learner (id, email, username, password_hash, created_at) VALUES ('l1', 'b@x', 'bench', "
        "'', 0)");
    auto started = clock_type::now();
    // Also makes the first call to the shared analyzer, so whatever that costs is over before the
    // timed rounds.
    save_words(db, "l1", start_time);
    save_phrases(db, "l1", start_time);
    std::cerr << "saved " << word_count << " words in " << ms_since(started) / 1000 << " s\n";

    const auto* lexicon = &shared_lexicon_analyzer().database();
    word_scope scope{"l1", std::nullopt};
    std::vector<double> builds, attempts, stats;
    std::size_t items = 0;
    // The rounds share one database, so each finds the sessions and attempts of those before it:
    // the figures cover a history growing from none to 99 completed sessions.
    for (int round = 0; round < 100; ++round) {
      auto begin = clock_type::now();
      // The build time covers creating the session as well as filling it; reading it back below is
      // not timed.
      auto id = create_session(db, scope, "AppLaunch", start_time + round);
      build_session(db, id, lexicon);
      builds.push_back(ms_since(begin));
      auto session = *find_session(db, "l1", id);
      items += session["items"].size();
      for (const auto& item : session["items"]) {
        auto one = clock_type::now();
        submit_attempt(db, "l1", id, item["id"],
                       {{"submittedAnswer", {{"answer", "x"}}}, {"responseTimeMs", 900}}, start_time + round);
        attempts.push_back(ms_since(one));
      }
      // Completed outside the timing, before the statistics are measured, so that call already
      // sees this round's session as finished.
      complete_session(db, "l1", id, start_time + round);
      auto one = clock_type::now();
      exercise_stats(db, scope, start_time + round);
      stats.push_back(ms_since(one));
    }
    auto b = percentiles(builds), a = percentiles(attempts), s = percentiles(stats);
    // The 100 that divides the items is the number of rounds in the loop above; change the two
    // together.
    std::cout << std::fixed << std::setprecision(2) << "practice engine, learner with " << word_count
              << " saved words and " << phrase_count << " saved phrases (" << double(items) / 100
              << " items a session on average)\n"
              << "  build a session:  p50 " << b.p50 << " ms  p99 " << b.p99 << " ms  (target p99 < 100 ms)\n"
              << "  grade an answer:  p50 " << a.p50 << " ms  p99 " << a.p99 << " ms  (target p99 < 5 ms)\n"
              << "  statistics call:  p50 " << s.p50 << " ms  p99 " << s.p99 << " ms  (target p99 < 20 ms)\n";
  }
  // Comes after the inner block, whose end closes the connection, so the database is no longer
  // open when its folder is deleted.
  std::filesystem::remove_all(dir);
  return 0;
}
