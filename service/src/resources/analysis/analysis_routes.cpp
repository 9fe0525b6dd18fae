// The analysis of words and phrases: a plain JSON call and a stream of server-sent events
// for each. The stream sends `partial` as soon as the lemma, part of speech and IPA are
// known, then `final` with the whole analysis, or `error` with an error body.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/lexicon_analyzer.hpp"
#include "analysis/phrase_analyzer.hpp"
#include "http/api_error.hpp"
#include "http/event_stream.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/phrases/phrases_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using analysis::lexicon_analyzer;
using nlohmann::json;

constexpr std::size_t passage_max_characters = 500;
constexpr std::size_t phrase_max_characters = 500;

lexicon_analyzer& engine() {
  return shared_lexicon_analyzer();
}

std::size_t characters(std::string_view utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::string required_text(const json& body, const char* field, std::size_t max_characters,
                          bool may_be_empty) {
  auto found = body.find(field);
  if (found == body.end() || !found->is_string()) {
    throw api_error(400, "common.bad_request", std::string("`") + field + "` must be a text.",
                    {{"field", field}});
  }
  auto text = found->get<std::string>();
  if (!may_be_empty && text.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw api_error(400, "common.bad_request", std::string("`") + field + "` must not be empty.",
                    {{"field", field}});
  }
  if (characters(text) > max_characters) {
    throw api_error(
        400, "common.bad_request",
        std::string("`") + field + "` may hold at most " + std::to_string(max_characters) + " characters.",
        {{"field", field}, {"max", max_characters}});
  }
  return text;
}

struct learner_languages {
  std::string target;  // the language the learner studies (the active profile's)
  std::string native;
};

// The target is the active learning profile's language; the stored preferences never hold it.
learner_languages languages_of(request_context& ctx) {
  learner_languages languages;
  auto preferences = read_preferences(ctx.db(), ctx.learner_id());
  if (auto v = preferences.find("targetLanguage"); v != preferences.end() && v->is_string())
    languages.target = *v;
  if (auto v = preferences.find("nativeLanguage"); v != preferences.end() && v->is_string())
    languages.native = *v;
  return languages;
}

// The word request: the text is in the learner's target language (English until one is
// chosen); translations go to the native language and the interface language.
analysis::lexicon_request lexicon_request_of(request_context& ctx) {
  auto body = ctx.json_body();
  analysis::lexicon_request request;
  request.word = required_text(body, "word", passage_max_characters, false);
  request.passage = required_text(body, "selectedText", passage_max_characters, true);
  auto languages = languages_of(ctx);
  request.language = languages.target.empty() ? "en" : languages.target;
  // The capture view names the profile it picked for the text's language.
  if (auto profile = body.find("profileId"); profile != body.end() && profile->is_string()) {
    // A profile archived or deleted since the view loaded leaves the active one.
    if (auto language = standing_profile_language(ctx.db(), ctx.learner_id(), profile->get<std::string>())) {
      request.language = *language;
    }
  }
  for (const auto& code : {languages.native, primary_language(ctx.request.header("Accept-Language"))}) {
    if (!code.empty() && code != request.language &&
        std::find(request.translation_languages.begin(), request.translation_languages.end(), code) ==
            request.translation_languages.end()) {
      request.translation_languages.push_back(code);
    }
  }
  return request;
}

// The phrase request: what the learner wants to say, in the native language (else the
// interface language), rendered in the active profile's language; as the phrasebook saves it.
analysis::phrase_request phrase_request_of(request_context& ctx) {
  auto body = ctx.json_body();
  analysis::phrase_request request;
  request.source_text = required_text(body, "sourceText", phrase_max_characters, false);
  auto languages = phrase_languages_of(ctx.db(), ctx.learner_id(),
                                       primary_language(ctx.request.header("Accept-Language")));
  request.language = languages.source;
  request.target_languages = {languages.target};
  return request;
}

api_error unknown_error(const analysis::unknown_word& unknown) {
  return api_error(422, "analysis.word.unknown", unknown.what());
}

json error_body(const api_error& error) {
  return {{"errorCode", error.error_code()},
          {"params", error.params()},
          {"message", error.what()},
          {"code", error.status()}};
}

// An answer whose body is written as events by `produce` once the handler has returned.
template <typename Produce>
http_response event_stream(Produce produce) {
  http_response response;
  response.status = 200;
  response.content_type = "text/event-stream";
  response.headers = {{"Cache-Control", "no-cache"}};
  response.stream = [produce = std::move(produce)](const stream_writer& write) {
    auto send = [&write](std::string_view event, const json& data) {
      return write(event_frame(event, data));
    };
    try {
      send("final", produce(send));
    } catch (const analysis::unknown_word& unknown) {
      send("error", error_body(unknown_error(unknown)));
    } catch (const std::exception&) {
      send("error",
           error_body(api_error(500, "common.internal_error", "Something went wrong on the service.")));
    }
  };
  return response;
}

// POST /v1/lexicons/analyze
http_response analyze_word(request_context& ctx) {
  auto request = lexicon_request_of(ctx);
  try {
    return data_response(engine().analyze(request));
  } catch (const analysis::unknown_word& unknown) {
    throw unknown_error(unknown);
  }
}

// POST /v1/lexicons/analyze/stream
http_response stream_word_analysis(request_context& ctx) {
  return event_stream([request = lexicon_request_of(ctx)](const auto& send) {
    return engine().analyze(request, [&send](const json& first_look) { send("partial", first_look); });
  });
}

// POST /v1/phrases/analyze
http_response analyze_phrase_text(request_context& ctx) {
  auto request = phrase_request_of(ctx);
  try {
    return data_response(analysis::analyze_phrase(engine(), request));
  } catch (const analysis::unknown_word& unknown) {
    throw unknown_error(unknown);
  }
}

// POST /v1/phrases/analyze/stream
http_response stream_phrase_analysis(request_context& ctx) {
  return event_stream([request = phrase_request_of(ctx)](const auto& send) {
    // The renderings come together; the first event already names the phrase.
    send("partial", json{{"sourceText", request.source_text}});
    return analysis::analyze_phrase(engine(), request);
  });
}

}  // namespace

// One engine for the whole process, built once and never torn down: the stream bodies run
// on the server's threads after their handlers have returned.
analysis::lexicon_analyzer& shared_lexicon_analyzer() {
  static auto* shared = new lexicon_analyzer();
  return *shared;
}

void warm_up_analysis_in_background() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      auto begun = std::chrono::steady_clock::now();
      engine().warm_up();
      auto took =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
      std::cerr << "[analysis] lexical data ready in " << took.count() << " ms\n";
    }).detach();
  });
}

void register_analysis_routes(route_table& routes) {
  routes.add("POST", "/v1/lexicons/analyze", analyze_word);
  routes.add("POST", "/v1/lexicons/analyze/stream", stream_word_analysis);
  routes.add("POST", "/v1/phrases/analyze", analyze_phrase_text);
  routes.add("POST", "/v1/phrases/analyze/stream", stream_phrase_analysis);
}

}  // namespace korvel::service
