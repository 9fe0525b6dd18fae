/*
 * These tests drive the dialogue feature two ways: through its HTTP routes with a signed-in
 * learner, and by calling `write_dialogue` directly with hand-made words and phrases. A route test
 * first saves words under a theme, then asks for a dialogue, waits for the background writer and
 * reads the finished turns back. Each turn carries its text and a list of spans, and the helpers
 * turn those spans back into the words they cover so that the tests can compare plain text.
 * Preferences have to be set before words are saved and a dialogue is asked for, since the
 * language of the lines and of the glosses is what several tests check.
 */
#include <set>

#include <glib.h>

#include "practice_test_kit.hpp"
#include "resources/dialogues/dialogue_lines.hpp"
#include "resources/dialogues/dialogue_writer.hpp"
#include "resources/practice/sentences.hpp"
#include "resources/practice/session_builder.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

// The UTF-16 code units of a text, for reading spans as the program does.
std::u16string utf16(const std::string& text) {
  // GLib reports the length in 16-bit units without the terminator, so `written` sizes the copy.
  // The buffer belongs to the caller and is released with `g_free` once copied.
  glong written = 0;
  gunichar2* units = g_utf8_to_utf16(text.c_str(), -1, nullptr, &written, nullptr);
  std::u16string out(reinterpret_cast<char16_t*>(units), static_cast<std::size_t>(written));
  g_free(units);
  return out;
}

// The inverse of `utf16`. It expects whole characters, since half of a surrogate pair has no UTF-8
// form.
std::string utf8(const std::u16string& units) {
  gchar* text = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units.data()),
                                static_cast<glong>(units.size()), nullptr, nullptr, nullptr);
  std::string out(text);
  g_free(text);
  return out;
}

// One marked span, cut loose from its turn: `ref` is the id of the saved word or phrase as a
// string, `kind` is "word" or "phrase", and `text` is what the turn says there. The strings are
// copies, so they outlive the JSON they came from.
struct span_text {
  std::string ref;
  std::string kind;
  std::string text;
};

// The text of every span of a dialogue's turns, after checking that it lies inside its turn.
std::vector<span_text> span_texts(const json& turns) {
  std::vector<span_text> out;
  for (const auto& turn : turns) {
    // Offsets count UTF-16 units, so the turn is converted once before any of its spans is cut
    // out. Cutting the UTF-8 string would go wrong after the first letter beyond ASCII, such as
    // the "ä" of "Käse".
    auto text = utf16(turn["text"]);
    for (const auto& span : turn["spans"]) {
      std::size_t start = span["start"];
      std::size_t end = span["end"];
      EXPECT_LT(start, end) << turn.dump();
      EXPECT_LE(end, text.size()) << turn.dump();
      // The EXPECTs above record a bad span but do not stop the loop. Without this condition `end
      // - start` could wrap round, or `substr` could throw for a start past the end, and the
      // remaining spans would go unchecked.
      if (start < end && end <= text.size())
        out.push_back({span["refId"], span["kind"], utf8(text.substr(start, end - start))});
    }
  }
  return out;
}

// Pieces of the English conversational lines (at least four characters between the
// placeholders) that a turn of the dialogue says.
std::vector<std::string> english_lines_in(const json& turns) {
  const auto* english = dialogue_lines_for("en");
  std::vector<std::string_view> lines = {english->opener,     english->opener_without_topic,
                                         english->first,      english->ask,
                                         english->about,      english->answer,
                                         english->same_as,    english->closing,
                                         english->last_joiner};
  lines.insert(lines.end(), english->connectors.begin(), english->connectors.end());
  std::vector<std::string> found;
  for (auto line : lines) {
    std::string text(line);
    // Each placeholder becomes a newline, which then serves as the separator for the loop below.
    // The search can restart from the beginning because every replacement removes one opening
    // brace. A line such as "Say {x}." would become "Say " and "." on two sides of a newline.
    for (auto open = text.find('{'); open != std::string::npos; open = text.find('{')) {
      text.replace(open, text.find('}', open) - open + 1, "\n");
    }
    std::size_t from = 0;
    // `<=` lets the last piece through even when it is empty, and with no newline left `to` is the
    // end of the text, so `from` then passes the end and the loop stops. Pieces under four bytes,
    // such as a lone full stop, are skipped because they would match in any language.
    while (from <= text.size()) {
      auto to = std::min(text.find('\n', from), text.size());
      auto piece = text.substr(from, to - from);
      if (piece.size() >= 4) {
        for (const auto& turn : turns) {
          // A piece is added once for each turn that says it, so the result can hold duplicates.
          // Callers look only at whether it is empty.
          if (turn["text"].get<std::string>().find(piece) != std::string::npos) found.push_back(piece);
        }
      }
      from = to + 1;
    }
  }
  return found;
}

// The body of one rendering of a phrase. Pass "frame" as the kind for a phrase with a gap, written
// as "…"; the default suits a phrase with fixed wording.
json rendering(const std::string& text, const std::string& kind = "fixed") {
  return {{"text", text}, {"kind", kind}, {"register", "neutral"}, {"literalness", "natural_paraphrase"}};
}

// Adds the saving, asking and waiting steps shared by the route tests. Helpers that give a value
// check with EXPECT, because googletest's ASSERT macros return nothing and so fit only functions
// returning void.
class dialogues_test : public practice_fixture {
 public:
  // Saves an analysed English word under a theme; gives the saved word's id.
  std::string save_in_theme(const std::string& word, const std::string& passage, const std::string& context) {
    // The word goes through the real analyzer, and the three members set next are added to its
    // result before the whole is posted. `context` is the theme that dialogues are later asked for
    // by.
    auto analysis = shared_lexicon_analyzer().analyze({word, passage, "en", {}});
    analysis["language"] = "en";
    analysis["sourceText"] = passage;
    analysis["context"] = context;
    auto answer = post("/v1/vocabularies", analysis);
    EXPECT_EQ(answer.status / 100, 2) << answer.body;
    return json_of(answer)["data"]["id"];
  }

  // Maps each saved id to its lemma, in that direction because spans name words by id. Four words
  // are exactly the number a theme needs, so a test can ask for a "food" dialogue straight after
  // this call.
  std::map<std::string, std::string> save_food_words() {
    std::map<std::string, std::string> ids;
    ids[save_in_theme("apple", "She ate an apple after lunch and felt better.", "food")] = "apple";
    ids[save_in_theme("bread", "The baker sold fresh bread every morning.", "food")] = "bread";
    ids[save_in_theme("cheese", "We bought some cheese at the market on Sunday.", "food")] = "cheese";
    ids[save_in_theme("soup", "Her grandmother made a pot of soup for the whole family.", "food")] = "soup";
    return ids;
  }

  // Sets the language being learned and the language of the glosses. A failed ASSERT here leaves
  // only this helper, not the test that called it.
  void learn(const std::string& target, const std::string& native) {
    auto answer = call_as(ada.access_token, "PATCH", "/v1/preferences",
                          json{{"targetLanguage", target}, {"nativeLanguage", native}}.dump());
    ASSERT_EQ(answer.status, 200) << answer.body;
  }

  // Saves a phrase with one rendering; gives its id.
  std::string save_phrase(const std::string& source, const json& rendering) {
    auto answer = post("/v1/user-phrases", {{"sourceText", source}, {"renderings", {rendering}}});
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json_of(answer)["data"]["id"];
  }

  // Writes a dialogue of the theme and waits for it.
  json write(const std::string& context) {
    auto asked = post("/v1/dialogues", {{"context", context}});
    EXPECT_EQ(asked.status, 201) << asked.body;
    return written(json_of(asked)["data"]["id"]);
  }

  json written(const std::string& id) {
    // The POST answers while the dialogue is still pending, so reading it without this wait could
    // catch it half way.
    wait_for_background_builds();
    return get("/v1/dialogues/" + id);
  }

  // Writes the status straight into the table, past the service's own rules. This gives tests
  // states they could not otherwise reach on demand, such as a failed dialogue or one held at
  // pending.
  void set_status(const std::string& id, const std::string& status) {
    auto db = app().database().acquire();
    auto q = db->prepare("UPDATE dialogue SET status = :status WHERE id = :id");
    q->bind(":status", status).bind(":id", id).run();
  }
};

TEST_F(dialogues_test, themes_count_the_saved_words_of_each_context_with_the_shortfall) {
  save_food_words();
  save_in_theme("dog", "The dog slept by the door all afternoon.", "animal");
  save_in_theme("horse", "A horse stood alone in the wet field.", "animal");
  save_in_theme("sparrow", "A sparrow landed on the window sill.", "animal");
  save_in_theme("river", "The river ran fast after the storm.", "object");

  // The shortfall is what is missing from four words and stops at zero: four words give 0, three
  // give 1, one gives 3. JSON arrays compare in order, so the order of the themes is checked too.
  EXPECT_EQ(get("/v1/dialogues/themes"), json::parse(R"([
              {"context": "food", "eligible": true, "wordCount": 4, "shortfall": 0},
              {"context": "animal", "eligible": false, "wordCount": 3, "shortfall": 1},
              {"context": "object", "eligible": false, "wordCount": 1, "shortfall": 3}
            ])"));
}

TEST_F(dialogues_test, a_written_dialogue_marks_the_learners_words_in_real_sentences) {
  auto ids = save_food_words();
  auto asked = post("/v1/dialogues", {{"context", "food"}});
  ASSERT_EQ(asked.status, 201) << asked.body;
  auto pending = json_of(asked)["data"];
  EXPECT_EQ(pending["status"], "pending");
  EXPECT_EQ(pending["context"], "food");

  auto dialogue = written(pending["id"]);
  ASSERT_EQ(dialogue["status"], "ready") << dialogue.dump(2);
  EXPECT_EQ(dialogue["targetLanguage"], "en");
  // The count is stored beside the turns, so the two must agree.
  EXPECT_EQ(dialogue["turnCount"], dialogue["turns"].size());
  EXPECT_GE(dialogue["turns"].size(), 4u);

  // A word can be marked in several turns; the set keeps one entry for each, so its size tells how
  // many different words were marked.
  std::set<std::string> marked;
  for (const auto& [ref, kind, text] : span_texts(dialogue["turns"])) {
    EXPECT_EQ(kind, "word");
    // This has to stop the test: `ids[ref]` below would insert an empty lemma for an unknown id,
    // which every text starts with, and would also raise `ids.size()`, which is compared after the
    // loop.
    ASSERT_TRUE(ids.contains(ref)) << ref;
    // The span holds the saved word itself or a form of it ("apples" for "apple").
    EXPECT_EQ(lower_text(text).rfind(ids[ref], 0), 0u) << text << " for " << ids[ref];
    marked.insert(ref);
  }
  EXPECT_EQ(marked.size(), ids.size()) << dialogue.dump(2);
  // The learner's own passages are among the lines.
  std::string all;
  for (const auto& turn : dialogue["turns"]) all += turn["text"].get<std::string>() + "\n";
  EXPECT_NE(all.find("The baker sold fresh bread every morning."), std::string::npos) << all;
  // Ordinals start at 0 and follow the array, and no speaker has two turns in a row.
  for (std::size_t i = 0; i < dialogue["turns"].size(); ++i) {
    EXPECT_EQ(dialogue["turns"][i]["ordinal"], i);
    if (i > 0) {
      EXPECT_NE(dialogue["turns"][i]["speaker"], dialogue["turns"][i - 1]["speaker"]);
    }
  }

  // The same words write the same dialogue again.
  auto again = post("/v1/dialogues", {{"context", "food"}});
  ASSERT_EQ(again.status, 201) << again.body;
  auto second = written(json_of(again)["data"]["id"]);
  EXPECT_EQ(second["turns"], dialogue["turns"]);
  EXPECT_EQ(second["title"], dialogue["title"]);
  // Asking again adds a second dialogue and leaves the first one in the list.
  EXPECT_EQ(get("/v1/dialogues").size(), 2u);
}

TEST_F(dialogues_test, a_request_is_refused_while_one_is_written_and_for_a_short_theme) {
  save_food_words();
  save_in_theme("dog", "The dog slept by the door all afternoon.", "animal");
  save_in_theme("horse", "A horse stood alone in the wet field.", "animal");

  auto short_theme = post("/v1/dialogues", {{"context", "animal"}});
  ASSERT_TRUE(is_error_body(short_theme, 422, "dialogue.dialogue.not_enough_words"));
  // The refusal carries the numbers the client needs: two animals found, four words required.
  EXPECT_EQ(json_of(short_theme)["params"], (json{{"found", 2}, {"required", 4}}));
  // A theme with no saved words is refused as too short, like any other short theme, while an
  // empty theme name is an invalid request and answers 400.
  EXPECT_TRUE(is_error_body(post("/v1/dialogues", {{"context", "weather"}}), 422,
                            "dialogue.dialogue.not_enough_words"));
  EXPECT_TRUE(is_error_body(post("/v1/dialogues", {{"context", ""}}), 400));

  auto first = json_of(post("/v1/dialogues", {{"context", "food"}}))["data"];
  // The writer has to be done before the status is changed by hand, or it could finish afterwards
  // and replace "pending" with "ready".
  wait_for_background_builds();
  // Held pending as while the writer works on it.
  set_status(first["id"], "pending");
  EXPECT_TRUE(
      is_error_body(post("/v1/dialogues", {{"context", "food"}}), 409, "dialogue.dialogue.already_writing"));
  // The refused request left no row behind.
  EXPECT_EQ(get("/v1/dialogues").size(), 1u);
}

TEST_F(dialogues_test, a_failed_dialogue_is_written_again_heard_and_deleted) {
  save_food_words();
  auto id = json_of(post("/v1/dialogues", {{"context", "food"}}))["data"]["id"].get<std::string>();
  ASSERT_EQ(written(id)["status"], "ready");

  // Retry is only for failed dialogues and heard only for ready ones, so each is first tried in
  // the wrong state and expected to answer 409.
  EXPECT_TRUE(is_error_body(post("/v1/dialogues/" + id + "/retry"), 409, "dialogue.dialogue.not_failed"));
  set_status(id, "failed");
  EXPECT_TRUE(is_error_body(post("/v1/dialogues/" + id + "/heard"), 409, "dialogue.dialogue.not_ready"));
  auto retried = post("/v1/dialogues/" + id + "/retry");
  ASSERT_EQ(retried.status, 200) << retried.body;
  EXPECT_EQ(json_of(retried)["data"]["status"], "pending");
  ASSERT_EQ(written(id)["status"], "ready");

  EXPECT_EQ(post("/v1/dialogues/" + id + "/heard").status, 204);
  EXPECT_EQ(post("/v1/dialogues/" + id + "/heard").status, 204);
  // Each accepted call counts, so the endpoint is not idempotent; the refused call made while the
  // dialogue had failed added nothing.
  EXPECT_EQ(get("/v1/dialogues/" + id)["heardCount"], 2);

  // Another learner gets 404, the same answer as for a dialogue that does not exist. The owner's
  // DELETE still answering 204 shows that bob's attempt removed nothing.
  auto bob = new_learner("bob");
  EXPECT_TRUE(is_error_body(call_as(bob.access_token, "GET", "/v1/dialogues/" + id), 404));
  EXPECT_TRUE(is_error_body(call_as(bob.access_token, "DELETE", "/v1/dialogues/" + id), 404));
  EXPECT_EQ(call_as(ada.access_token, "DELETE", "/v1/dialogues/" + id).status, 204);
  EXPECT_TRUE(is_error_body(call_as(ada.access_token, "GET", "/v1/dialogues/" + id), 404));
}

TEST_F(dialogues_test, saved_phrases_that_the_themes_sentences_hold_are_marked_and_glossed) {
  learn("en", "de");
  std::map<std::string, std::string> words;
  words[save_in_theme("apple", "She ate an apple after lunch and paid the bill.", "food")] = "apple";
  words[save_in_theme("bread", "The baker sold fresh bread every morning.", "food")] = "bread";
  words[save_in_theme("cheese", "We bought some cheese at the market on Sunday.", "food")] = "cheese";
  words[save_in_theme("soup", "Her grandmother made a pot of soup for the whole family.", "food")] = "soup";
  auto bill = save_phrase("die Rechnung bezahlen", rendering("to pay the bill"));
  auto pot = save_phrase("ein Topf …", rendering("a pot of …", "frame"));
  // No sentence says this phrase; the bread sentence has only "every morning". It stands for a
  // saved phrase that must stay unmarked.
  auto morning = save_phrase("Guten Morgen", rendering("Good morning!"));
  // Phrases are not words: the theme still counts its four words.
  EXPECT_EQ(get("/v1/dialogues/themes"),
            json::parse(R"([{"context": "food", "eligible": true, "wordCount": 4, "shortfall": 0}])"));

  auto dialogue = write("food");
  ASSERT_EQ(dialogue["status"], "ready") << dialogue.dump(2);
  // Phrases keep every occurrence in turn order, because the number of times each is said is
  // checked below; for words a set is enough.
  std::map<std::string, std::vector<std::string>> phrase_texts;
  std::set<std::string> marked_words;
  for (const auto& [ref, kind, text] : span_texts(dialogue["turns"])) {
    if (kind == "phrase") {
      phrase_texts[ref].push_back(text);
    } else {
      EXPECT_EQ(kind, "word");
      EXPECT_TRUE(words.contains(ref)) << ref;
      marked_words.insert(ref);
    }
  }
  EXPECT_EQ(marked_words.size(), words.size()) << dialogue.dump(2);
  // "paid" is a form of "pay"; the frame's gap takes the sentence's own words.
  EXPECT_EQ(phrase_texts[bill], (std::vector<std::string>{"paid the bill", "paid the bill"}))
      << dialogue.dump(2);
  EXPECT_EQ(phrase_texts[pot], (std::vector<std::string>{"a pot of", "a pot of"})) << dialogue.dump(2);
  // `contains` is used because indexing would create the entry and spoil the size check that
  // follows.
  EXPECT_FALSE(phrase_texts.contains(morning));
  EXPECT_EQ(phrase_texts.size(), 2u);

  std::string translations;
  // Not every turn need have a translation, so a missing one reads as empty.
  for (const auto& turn : dialogue["turns"]) translations += turn.value("translation", "") + "\n";
  EXPECT_NE(translations.find("paid the bill \u2014 die Rechnung bezahlen"), std::string::npos)
      << translations;
  // The closing turn says every saved item once more, the phrases as the dialogue said them.
  const auto& last = dialogue["turns"].back();
  EXPECT_NE(last["text"].get<std::string>().find("paid the bill"), std::string::npos) << last.dump();
  // Six spans: the four words and the two phrases that were found.
  EXPECT_EQ(last["spans"].size(), words.size() + 2);
  // Shows that `english_lines_in` does find lines when they are there, without which the empty
  // result expected in the German test would prove little.
  EXPECT_TRUE(english_lines_in(dialogue["turns"]).size() > 0);

  // A phrase the learner deletes is no longer marked in the next dialogue.
  ASSERT_EQ(call_as(ada.access_token, "DELETE", "/v1/user-phrases/" + pot).status, 204);
  for (const auto& [ref, kind, text] : span_texts(write("food")["turns"])) {
    EXPECT_FALSE(kind == "phrase" && ref == pot) << text;
  }
}

TEST_F(dialogues_test, a_german_learners_dialogue_is_joined_in_german) {
  learn("de", "en");
  // Posts a hand-made German entry instead of an analysed one. `more` is merged last, so it can
  // add members or replace the defaults.
  auto save_german = [&](const std::string& lemma, const std::string& passage, json more) {
    json body = {{"language", "de"},       {"lemma", lemma},
                 {"partOfSpeech", "noun"}, {"context", "food"},
                 {"sourceText", passage},  {"definition", "an English gloss of " + lemma}};
    body.update(more);
    auto answer = post("/v1/vocabularies", body);
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json_of(answer)["data"]["id"].get<std::string>();
  };
  save_german("Brot", "Wir kaufen jeden Morgen frisches Brot beim Bäcker.",
              {{"translations", {{"en", {{"translation", "bread"}}}}}});
  save_german("Käse", "Zum Abendessen gab es Käse und ein Glas Wein.", json::object());
  save_german("Suppe", "Die Suppe ist noch heiß, also guten Appetit!", json::object());
  // With no passage there is no sentence to quote, so this word can enter the dialogue only
  // through its synonym.
  auto carrot = save_german("Karotte", "", {{"synonyms", {"Möhre"}}});
  auto appetite = save_phrase("Enjoy your meal", rendering("Guten Appetit!"));

  auto dialogue = write("food");
  ASSERT_EQ(dialogue["status"], "ready") << dialogue.dump(2);
  EXPECT_EQ(dialogue["targetLanguage"], "de");
  const auto& turns = dialogue["turns"];
  EXPECT_EQ(english_lines_in(turns), std::vector<std::string>{}) << turns.dump(2);
  std::string all;
  for (const auto& turn : turns) all += turn["text"].get<std::string>() + "\n";
  // The analysis defines German words in English, so no definition is said; a synonym is.
  EXPECT_EQ(all.find("English gloss"), std::string::npos) << all;
  EXPECT_EQ(turns[0]["text"], "Wollen wir ein paar Wörter zum Thema Essen durchgehen?");
  // The newline comes from the joining loop above, so the question and its answer are two
  // neighbouring turns.
  EXPECT_NE(all.find("Und „Karotte“?\nSo ähnlich wie „Möhre“."), std::string::npos) << all;
  // The sentence that holds the phrase as well as a word came first.
  EXPECT_EQ(turns.back()["text"], "Suppe, guten Appetit, Brot, Käse und Karotte.");
  // The title names the theme and the first three words in the order they were said; the phrase
  // and the fourth word are left out.
  EXPECT_EQ(dialogue["title"], "Essen: Suppe, Brot, Käse");

  std::set<std::string> phrase_texts;
  bool carrot_marked = false;
  for (const auto& [ref, kind, text] : span_texts(turns)) {
    if (kind == "phrase") {
      EXPECT_EQ(ref, appetite);
      phrase_texts.insert(text);
    }
    carrot_marked |= ref == carrot;
  }
  // The saved "Guten Appetit!" matched despite its capital and its exclamation mark, and the span
  // shows the sentence's own lower-case form without the mark. The set folds its repeated mentions
  // into one.
  EXPECT_EQ(phrase_texts, std::set<std::string>{"guten Appetit"});
  EXPECT_TRUE(carrot_marked);
}

// A theme the service has no name for is never said by its code inside a German sentence:
// the opener leaves the theme out, and so does the title.
TEST_F(dialogues_test, a_theme_without_a_name_is_left_out_of_the_lines) {
  learn("de", "en");
  const std::vector<std::pair<std::string, std::string>> words = {
      {"Zug", "Der Zug nach Berlin hatte eine Stunde Verspätung."},
      {"Koffer", "Sie packte den Koffer am Abend vor der Abreise."},
      {"Hotel", "Das Hotel lag direkt am Meer."},
      {"Karte", "Wir kauften eine Karte für die Fähre."}};
  for (const auto& [lemma, passage] : words) {
    auto answer = post("/v1/vocabularies", {{"language", "de"},
                                            {"lemma", lemma},
                                            {"partOfSpeech", "noun"},
                                            {"context", "travel"},
                                            {"sourceText", passage},
                                            {"definition", "an English gloss of " + lemma}});
    ASSERT_EQ(answer.status, 201) << answer.body;
  }
  auto dialogue = write("travel");
  ASSERT_EQ(dialogue["status"], "ready") << dialogue.dump(2);
  const auto& turns = dialogue["turns"];
  // The same opener for "food" ends in "zum Thema Essen"; here the wording without a theme is
  // used.
  EXPECT_EQ(turns[0]["text"], "Wollen wir ein paar unserer Wörter durchgehen?");
  for (const auto& turn : turns) {
    EXPECT_EQ(turn["text"].get<std::string>().find("travel"), std::string::npos) << turn["text"];
  }
  auto title = dialogue["title"].get<std::string>();
  EXPECT_EQ(title.find("travel"), std::string::npos) << title;
  // A colon would mean that the theme's part of the title, as in "Essen: …", was still there.
  EXPECT_EQ(title.find(':'), std::string::npos) << title;
}

// The writer on its own: a span after letters outside the basic plane, a frame with words in
// its gap, a phrase that is a saved word, a word in no sentence, a language without
// conversational lines.
TEST(dialogue_writer, spans_count_utf16_units_and_nothing_is_written_without_sentences) {
  auto word = [](std::int64_t id, std::string lemma, std::string passage) {
    practice_word w;
    w.id = id;
    w.language = "de";
    w.lemma = std::move(lemma);
    w.passage = std::move(passage);
    return w;
  };
  // In the second passage the emoji takes two units, so "Café" begins at unit 7, though it is
  // character 6 and byte 9. The last word has no passage at all.
  std::vector<practice_word> words = {
      word(1, "Straße", "Die Straße war nass nach dem Regen."),
      word(2, "Café", "\xF0\x9F\x98\x80 Das Café an der Straße öffnet früh."),
      word(3, "Brot", "Wir essen nicht nur Obst, sondern auch Brot."),
      word(4, "Zug", ""),
  };
  std::vector<dialogue_phrase> phrases = {
      {7, "nicht nur … sondern auch", "not only … but also"},
      {8, "Guten Morgen!", "good morning"},
      // Where a phrase says no more than a saved word, the word is marked.
      {9, "Brot", "bread"}};
  // The final member maps word ids to glosses, which is where the "Brot — bread" expected below
  // comes from.
  dialogue_setting setting{"de", "Essen", "Ada", "Sam", {{3, "bread"}}};
  auto dialogue = write_dialogue(words, phrases, nullptr, setting);
  ASSERT_TRUE(dialogue);
  std::set<std::string> marked;
  for (const auto& [ref, kind, text] : span_texts(dialogue->turns)) {
    marked.insert(ref);
    if (ref == "7") {
      EXPECT_EQ(kind, "phrase");
      // A frame's span is one stretch from its first fixed part to its last, including the gap's
      // words and the comma inside it.
      EXPECT_EQ(text, "nicht nur Obst, sondern auch");
    } else {
      EXPECT_EQ(kind, "word");
      EXPECT_TRUE(text == "Straße" || text == "Café" || text == "Brot") << text;
    }
  }
  // Word 4 has no sentence, phrase 8 appears in none, and phrase 9 gives way to word 3, so none of
  // the three is marked.
  EXPECT_EQ(marked, (std::set<std::string>{"1", "2", "3", "7"}));
  bool glossed = false;
  // A turn's translation lists its marked items in reading order, separated by semicolons. The
  // comparison is with the whole string, so a further gloss in that turn would fail it.
  for (const auto& turn : dialogue->turns)
    glossed |= turn.value("translation", "") ==
               "nicht nur Obst, sondern auch \u2014 not only \u2026 but also; Brot \u2014 bread";
  EXPECT_TRUE(glossed) << dialogue->turns.dump(2);
  // "Café" leads although it was passed second; its sentence also holds "Straße".
  EXPECT_EQ(dialogue->title, "Essen: Café, Straße, Brot");

  // One word has no passage and the other's passage does not contain it, so no sentence is usable
  // and no dialogue comes back.
  EXPECT_FALSE(write_dialogue({word(4, "Zug", ""), word(5, "Bahn", "Nichts davon.")}, {}, nullptr, setting));
  // Spanish closes its list with "e" before an "i" sound.
  auto spanish = [&](std::int64_t id, std::string lemma, std::string passage) {
    auto w = word(id, std::move(lemma), std::move(passage));
    w.language = "es";
    return w;
  };
  // Spelling alone does not decide: the "h" of "higo" is silent and leaves an "i" sound, while
  // "hielo" starts with a glide and keeps "y".
  for (const auto& [last, joined] : std::vector<std::pair<std::string, std::string>>{
           {"higo", "pan e higo."}, {"isla", "pan e isla."}, {"hielo", "pan y hielo."}}) {
    // Two words are enough here, so the minimum of four belongs to the request route and not to
    // the writer.
    auto spoken = write_dialogue({spanish(1, "pan", "Compramos pan en la tienda del barrio."),
                                  spanish(2, last, "Aquí se habla del " + last + " todo el día.")},
                                 {}, nullptr, {"es", "comida", "Ada", "Sam", {}});
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->turns.back()["text"], joined);
  }

  // Changes the shared setting in place, so it has to come after the other calls that use it. The
  // words and phrases are the ones that worked above; only the language differs.
  setting.language = "ja";
  EXPECT_FALSE(write_dialogue(words, phrases, nullptr, setting));
  // One unit each for "a" and "b" and two for the emoji make 4. The literal is split because "b"
  // is a hex digit and would otherwise be read as part of the escape before it.
  EXPECT_EQ(utf16_length("a\xF0\x9F\x98\x80"
                         "b"),
            4u);
}

}  // namespace
}  // namespace korvel::service::testing
