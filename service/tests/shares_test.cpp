/*
 * Tests sharing from both ends: the learner's call that creates a link, and the public page and
 * story image anyone can open with it. The fixture's helpers save a subject, share it and cut the
 * returned URL down to a path, which the tests then request without a token. The pages are checked
 * for what they must show and for what they must keep private, and links for ownership, repetition
 * and deletion. The last part tests image rendering and passage matching directly, decoding PNGs
 * with cairo to compare their pixels.
 */
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <vector>

#include "crypto/crypto.hpp"
#include "practice_test_kit.hpp"
#include "resources/shares/story_image.hpp"

namespace korvel::service::testing {
namespace {

using nlohmann::json;

class shares_test : public practice_fixture {
 public:
  // Saves a word for a learner; gives the saved word's id.
  std::string save(const json& payload, const signed_in& who) {
    auto answer = call_as(who.access_token, "POST", "/v1/vocabularies", payload.dump());
    // Dividing by 100 accepts any 2xx status, so 200 and 201 both count as saved.
    EXPECT_EQ(answer.status / 100, 2) << answer.body;
    return json_of(answer)["data"]["id"];
  }
  // Gives the raw answer, for tests that expect a refusal; shared() is the variant for links that
  // must come about.
  http_response share(const signed_in& who, const std::string& type, const std::string& id) {
    return call_as(who.access_token, "POST", "/v1/shares",
                   json{{"subjectType", type}, {"subjectId", id}}.dump());
  }
  json shared(const signed_in& who, const std::string& type, const std::string& id) {
    auto answer = share(who, type, id);
    // A repeated share is held to 201 as well, since tests call this twice for one subject to
    // compare the tokens.
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json_of(answer)["data"];
  }
  // The path of a share URL on this service.
  static std::string path_of(const std::string& url) { return url.substr(url.find("/share/")); }
};

// The passage is chosen to be awkward: "River" is capitalised unlike the lemma, and "<until>"
// would become a tag if it reached the page unescaped. The capture source holds text that must not
// turn up on a public page.
const json river = {{"language", "en"},
                    {"lemma", "river"},
                    {"partOfSpeech", "noun"},
                    {"cefrLevel", "A2"},
                    {"ipa", "ˈrɪvə"},
                    {"definition", "a large natural stream of water"},
                    {"sourceText", "We walked along the River <until> dark."},
                    {"captureSource",
                     {{"captureSurface", "desktop"},
                      {"sourceUrl", "https://private.example/diary?id=7"},
                      {"sourceHost", "private.example"},
                      {"sourceTitle", "My secret diary"},
                      {"sourcePlatform", "other"}}}};

struct png_size {
  int width = 0, height = 0;
};
// Reads only the header, without decoding the image. Anything too short or without the signature
// gives 0 by 0, which then fails the comparison with the expected size.
png_size size_of_png(const std::string& png) {
  // The signature, then IHDR: length, type, width and height as big-endian integers.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  // The casts to unsigned char keep bytes of 0x80 and above from becoming negative and spoiling
  // the higher bits. The bytes 00 00 04 38 give 4 * 256 + 56 = 1080.
  auto at = [&](std::size_t i) {
    return int((unsigned char)png[i]) << 24 | int((unsigned char)png[i + 1]) << 16 |
           int((unsigned char)png[i + 2]) << 8 | int((unsigned char)png[i + 3]);
  };
  // The signature takes 8 bytes and the length and type 4 each, so the width starts at 16 and the
  // height at 20, ending at the 24 bytes required above.
  return {at(16), at(20)};
}

TEST_F(shares_test, a_shared_word_has_a_public_page_and_story_image_with_only_the_word_on_them) {
  auto id = save(river, ada);
  auto link = shared(ada, "Vocabulary", id);
  auto url = link["url"].get<std::string>();
  auto token = link["token"].get<std::string>();
  // The address in front is the public_url the fixture configures, so a change there has to be
  // made here too.
  EXPECT_EQ(url, "http://127.0.0.1:8787/share/" + token);

  // No sign-in: a plain GET of the page.
  auto page = call("GET", path_of(url));
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_NE(page.content_type.find("text/html"), std::string::npos);
  for (const char* shown : {"river", "ˈrɪvə", "a large natural stream of water", "noun · elementary (A2)",
                            "We walked along the <mark>River</mark> &lt;until&gt; dark.", "/story.png"}) {
    // The passage case checks two things at once: the mark keeps the capital of the original text,
    // and the angle brackets around "until" arrive escaped while the mark's own tags do not.
    EXPECT_NE(page.body.find(shown), std::string::npos) << shown;
  }
  // Where it was read and who saved it stay private.
  for (const char* hidden : {"private.example", "secret diary", "ada", ada.learner_id.c_str()}) {
    // This is a plain substring search over the whole page, markup included: a template that
    // gained a word containing "ada" would fail here without leaking anything.
    EXPECT_EQ(page.body.find(hidden), std::string::npos) << hidden;
  }

  auto image = call("GET", path_of(url) + "/story.png");
  ASSERT_EQ(image.status, 200);
  EXPECT_EQ(image.content_type, "image/png");
  auto size = size_of_png(image.body);
  EXPECT_EQ(size.width, story_width);
  EXPECT_EQ(size.height, story_height);

  // Sharing again gives the same link; deleting the word takes the page and the image with it.
  EXPECT_EQ(shared(ada, "Vocabulary", id)["token"], token);
  // The word is deleted through a different route from the one that saved it, with the same id.
  ASSERT_EQ(call_as(ada.access_token, "DELETE", "/v1/user-vocabularies/" + id).status / 100, 2);
  EXPECT_EQ(call("GET", path_of(url)).status, 404);
  EXPECT_EQ(call("GET", path_of(url) + "/story.png").status, 404);
}

// The page names the part of speech and the level in words; a short form or a code a reader
// would have to decode is spelled out, and what has no longer name stays as saved.
TEST_F(shares_test, a_shared_word_page_names_its_part_of_speech_and_level_in_words) {
  // The codes come in mixed case to show that case does not matter. "particle" has no longer name
  // and is expected as it is. The case without a level expects the whole paragraph, which proves
  // that no separator or empty brackets trail after "noun".
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"adj", "c1", "adjective · advanced (C1)"},       {"verb", "B2", "verb · upper intermediate (B2)"},
      {"ADV", "a1", "adverb · beginner (A1)"},          {"noun", "", "<p style=\"opacity:.6\">noun</p>"},
      {"particle", "c2", "particle · proficient (C2)"},
  };
  int n = 0;
  for (const auto& [part, level, shown] : cases) {
    json word = river;
    // Each case gets a lemma of its own, "word1" to "word5", so that it is saved and shared as a
    // separate word.
    word["lemma"] = "word" + std::to_string(++n);
    word["partOfSpeech"] = part;
    // A missing level is sent by leaving the field out, not as an empty string.
    if (level.empty())
      word.erase("cefrLevel");
    else
      word["cefrLevel"] = level;
    auto link = shared(ada, "Vocabulary", save(word, ada));
    auto page = call("GET", path_of(link["url"].get<std::string>()));
    EXPECT_NE(page.body.find(shown), std::string::npos) << shown << " in " << page.body;
  }
}

TEST_F(shares_test, tokens_are_unique_and_unguessable_and_unknown_ones_answer_404) {
  auto bob = new_learner("bob");
  std::set<std::string> tokens;
  for (int i = 0; i < 12; ++i) {
    auto word = river;
    word["lemma"] = "river" + std::to_string(i);
    tokens.insert(shared(ada, "Vocabulary", save(word, ada))["token"].get<std::string>());
    tokens.insert(shared(bob, "Vocabulary", save(word, bob))["token"].get<std::string>());
  }
  // Twelve rounds with two learners make 24 links, and the set would shrink if any token repeated.
  // Both learners save the same lemma in each round, so this also shows that a link belongs to one
  // learner's word and not to the word as such.
  EXPECT_EQ(tokens.size(), 24u);
  for (const auto& token : tokens) {
    auto bytes = base64url_decode(token);
    ASSERT_TRUE(bytes) << token;
    // The length is measured on the decoded bytes, because a base64url character carries only 6
    // bits: 128 bits need 16 bytes, which take 22 characters.
    EXPECT_GE(bytes->size() * 8, 128u) << token;
  }
  // A token one character off, a made-up one and an empty one find nothing.
  auto token = *tokens.begin();
  auto near = token;
  // The replacement depends on the last character, so that the result differs from the real token
  // even when that already ends in 'A'.
  near.back() = near.back() == 'A' ? 'B' : 'A';
  for (const auto& wrong : {near, std::string("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), std::string("x")}) {
    EXPECT_EQ(call("GET", "/share/" + wrong).status, 404) << wrong;
    EXPECT_EQ(call("GET", "/share/" + wrong + "/story.png").status, 404) << wrong;
  }
}

TEST_F(shares_test, only_the_learners_own_words_and_finished_sessions_can_be_shared) {
  auto bob = new_learner("bob");
  auto adas = save(river, ada);
  for (const auto& [type, id] : std::vector<std::pair<std::string, std::string>>{
           {"Vocabulary", adas}, {"Vocabulary", "999999"}, {"PracticeSession", "nope"}, {"Phrase", "1"}}) {
    // Another learner's word gets exactly the same error as an id that does not exist, so the
    // answer does not reveal which ids are in use.
    auto refused = share(bob, type, id);
    EXPECT_TRUE(is_error_body(refused, 404, "shares.subject.not_found")) << type << " " << refused.body;
  }
  // A type the service does not know is a bad request, unlike a known type with an unknown id
  // above.
  EXPECT_EQ(share(ada, "Word", adas).status, 400);
  EXPECT_EQ(
      call("POST", "/v1/shares", json{{"subjectType", "Vocabulary"}, {"subjectId", adas}}.dump()).status,
      401);

  // A session shares once it is finished; its page shows the score and nothing of the words.
  for (const auto& [word, passage] : practice_words) save_analysed(word, passage);
  auto session = start_session();
  std::string session_id = session["id"];
  // The owner is told that the session is unfinished, while Bob gets a plain 404 for the same
  // session: ownership has to be settled before completion, or the 409 would tell him that it
  // exists.
  EXPECT_TRUE(is_error_body(share(ada, "PracticeSession", session_id), 409, "shares.session.not_completed"));
  EXPECT_EQ(share(bob, "PracticeSession", session_id).status, 404);
  // Every item is answered right and the session then completed, which is what makes the 100%
  // below certain.
  for (const auto& item : session["items"]) answer(session_id, item, true);
  ASSERT_EQ(post("/v1/exercises/sessions/" + session_id + "/complete").status, 200);
  auto link = shared(ada, "PracticeSession", session_id);
  auto page = call("GET", path_of(link["url"]));
  ASSERT_EQ(page.status, 200);
  // The count is taken from the session itself, so the test holds however many exercises are
  // built; with 5 items the page must say "5 of 5 answers right".
  auto items = std::to_string(session["items"].size());
  EXPECT_NE(page.body.find("100%"), std::string::npos) << page.body;
  EXPECT_NE(page.body.find(items + " of " + items + " answers right"), std::string::npos) << page.body;
  EXPECT_EQ(page.body.find("decision"), std::string::npos);
  // Its story image is a picture card of the same score.
  auto story = call("GET", path_of(link["url"]) + "/story.png");
  ASSERT_EQ(story.status, 200);
  EXPECT_EQ(story.content_type, "image/png");
  EXPECT_EQ(size_of_png(story.body).height, story_height);
}

// The pixels of a PNG, for comparing two renders.
struct png_source {
  // Only points at the bytes, so the string has to outlive the reading.
  const std::string* bytes;
  std::size_t at = 0;
};
cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<png_source*>(closure);
  // Cairo asks for a given number of bytes and expects all of them. Asking past the end is
  // answered with an error, which cairo passes on as the surface's status, so a truncated image
  // does not read beyond the string.
  if (source->at + length > source->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(source->bytes->data() + source->at, length, data);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The pixels of a PNG, for comparing two renders.
std::vector<std::uint32_t> pixels_of(const std::string& png) {
  png_source source{&png};
  auto* surface = cairo_image_surface_create_from_png_stream(read_png, &source);
  std::vector<std::uint32_t> pixels;
  // On failure cairo returns a surface in an error state rather than null, so it can be asked for
  // its status and destroyed either way; the pixels then stay empty.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    auto stride = cairo_image_surface_get_stride(surface);
    auto* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
      // The stride is in bytes and may be larger than the width needs, so each row is located by
      // it and copied by width. Copying the block whole could bring padding in as pixels.
      auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      pixels.insert(pixels.end(), row, row + cairo_image_surface_get_width(surface));
    }
  }
  cairo_surface_destroy(surface);
  return pixels;
}

// The mask drops the top byte, which holds alpha or nothing, so 0xFF102030 and 0x00102030 count as
// equal. Only the common length is compared: an image that failed to decode gives 0 differences
// and so fails a test that asks for many.
std::size_t differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
  return count;
}

// The typewriter font the card is drawn in, cut down to printable ASCII: the same card drawn
// with it alone has lost every glyph of other scripts.
std::string latin_only_font(const std::filesystem::path& dir) {
  auto output = dir / "latin-only.ttf";
  auto command = std::string(
                     "/usr/bin/python3 -m fontTools.subset "
                     "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf "
                     "--unicodes=U+0020-007E --output-file=") +
                 output.string();
  // This needs python3 with fontTools and the Liberation fonts on the machine. A failed command
  // fails the test but still returns the path, so later failures in the same test may stem from
  // it.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return output.string();
}

TEST(story_image, japanese_and_russian_words_render_their_glyphs_not_boxes) {
  auto dir = std::filesystem::temp_directory_path() / ("korvel-story-" + random_token(6));
  std::filesystem::create_directories(dir);
  auto latin_only = latin_only_font(dir);

  // Each card puts its script in the word, definition and passage, so a font missing for any of
  // them shows up in the count of unknown glyphs.
  const story_card cards[] = {
      {.word = "勉強",
       .article = "",
       .reading = "べんきょう",
       .part_of_speech = "noun",
       .level = "a2",
       .definition = "学問や技術を学ぶこと",
       .passage = "毎日日本語を勉強しています。",
       .language = "ja"},
      {.word = "река",
       .article = "",
       .reading = "rʲɪˈka",
       .part_of_speech = "noun",
       .level = "a1",
       .definition = "Естественный водный поток",
       .passage = "Мы гуляли вдоль Реки до темноты.",
       .language = "ru"},
  };
  for (const auto& card : cards) {
    // Without a list of fonts the renderer uses its own choice, which is what the service's cards
    // depend on.
    auto drawn = render_story_image(card);
    EXPECT_EQ(drawn.unknown_glyphs, 0) << card.word;
    auto size = size_of_png(drawn.png);
    EXPECT_EQ(size.width, story_width);
    EXPECT_EQ(size.height, story_height);

    // The same card with the reduced font proves that the zero above means something: a counter
    // that never counted would pass the first check but not this one.
    auto without = render_story_image(card, std::vector<std::string>{latin_only});
    // The control: without the script's glyphs pango draws boxes, and says so.
    EXPECT_GT(without.unknown_glyphs, 10) << card.word;
    // The real render is not that one: far more than a few pixels differ.
    EXPECT_GT(differing(pixels_of(drawn.png), pixels_of(without.png)), 20'000u) << card.word;
  }
  std::filesystem::remove_all(dir);
}

TEST(story_image, finds_the_word_in_its_passage_ignoring_case_and_endings) {
  struct example {
    std::string passage, word;
    std::optional<std::pair<std::size_t, std::size_t>> found;
  };
  // The expected pairs are start and length in UTF-8 bytes, not characters. In the first Russian
  // passage the text before the word is 2 + 6 + 5 Cyrillic letters of 2 bytes and 3 spaces, so 26
  // + 3 = 29, and its 4 letters take 8. The Japanese word follows 6 characters of 3 bytes, hence
  // 18 and 6. Empty, overlong and malformed input must give nothing rather than throw.
  const example examples[] = {
      {"We walked along the River.", "river", std::pair{20u, 5u}},
      {"Мы гуляли вдоль РЕКИ", "реки", std::pair{29u, 8u}},
      // An inflected form is found by the word's stem and marked whole, at a word's start only.
      {"Мы гуляли вдоль Реки до темноты", "река", std::pair{29u, 8u}},
      {"They were deciding.", "decide", std::pair{10u, 8u}},
      {"indecision", "decide", std::nullopt},
      {"毎日日本語を勉強しています", "勉強", std::pair{18u, 6u}},
      {"no such word", "river", std::nullopt},
      {"short", "longer than it", std::nullopt},
      {"anything", "", std::nullopt},
      {"bad \xff utf-8", "utf", std::nullopt},
  };
  for (const auto& e : examples) EXPECT_EQ(find_in_passage(e.passage, e.word), e.found) << e.passage;
}

TEST_F(shares_test, a_shared_phrase_shows_what_was_wanted_and_the_rendering_in_use_until_it_is_deleted) {
  auto saved = post("/v1/user-phrases", {{"sourceText", "Guten Morgen <alle>!"},
                                         {"function", "a greeting"},
                                         {"renderings",
                                          {{{"text", "Good morning!"},
                                            {"kind", "fixed"},
                                            {"register", "neutral"},
                                            {"literalness", "natural_paraphrase"}},
                                           {{"text", "Morning!"},
                                            {"kind", "fixed"},
                                            {"register", "informal"},
                                            {"literalness", "natural_paraphrase"}}}}});
  ASSERT_EQ(saved.status, 201) << saved.body;
  std::string id = json_of(saved)["data"]["id"];
  // The index counts from 0, so 1 picks "Morning!" over the first rendering. It is chosen before
  // sharing, and the page has to follow it.
  ASSERT_EQ(
      call_as(ada.access_token, "PATCH", "/v1/user-phrases/" + id + "/selection", R"({"selectedIndex":1})")
          .status,
      200);

  auto bob = new_learner("bob");
  EXPECT_TRUE(is_error_body(share(bob, "Phrase", id), 404, "shares.subject.not_found"));
  auto link = shared(ada, "Phrase", id);
  EXPECT_EQ(shared(ada, "Phrase", id)["token"], link["token"]);

  auto page = call("GET", path_of(link["url"]));
  ASSERT_EQ(page.status, 200) << page.body;
  for (const char* shown : {"Guten Morgen &lt;alle&gt;!", "Morning!", "a greeting"})
    EXPECT_NE(page.body.find(shown), std::string::npos) << shown;
  // The search is case-sensitive, so this and the check for "Morning!" are independent: neither
  // rendering contains the other, because one has a small m.
  EXPECT_EQ(page.body.find("Good morning!"), std::string::npos);
  // Phrases have no story image.
  EXPECT_EQ(call("GET", path_of(link["url"]) + "/story.png").status, 404);

  ASSERT_EQ(call_as(ada.access_token, "DELETE", "/v1/user-phrases/" + id).status, 204);
  // The link itself is not withdrawn by any call here; deleting the phrase is enough to make it
  // answer 404.
  EXPECT_EQ(call("GET", path_of(link["url"])).status, 404);
}

}  // namespace
}  // namespace korvel::service::testing
