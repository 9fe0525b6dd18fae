#include "capture/tray_menu_model.hpp"

#include <gtest/gtest.h>

namespace korvel::capture {
namespace {

using entry = tray_menu_entry;
using menu = std::vector<tray_menu_entry>;

const entry separator{"", "", false, true};

TEST(TrayMenuEntries, LaysOutHistoryActionsAndOnboarding) {
  TrayLabels english;
  TrayLabels german{"Korvel öffnen",       "Zwischenablage nachschlagen", "Korvel beenden",
                    "Noch nichts kopiert", "Einführung beenden",          true};
  struct row {
    const char* name;
    std::vector<std::string> summaries;
    TrayLabels labels;
    menu expected;
  };
  const row rows[] = {
      {"empty history shows the disabled placeholder",
       {},
       english,
       {{"empty", "Nothing copied yet", false},
        separator,
        {"open", "Open Korvel"},
        {"capture", "Look Up Clipboard\t⌘⇧V"},
        {"quit", "Quit Korvel"}}},
      {"history entries newest first, onboarding entry before quit",
       {"newest", "older"},
       german,
       {{"clip-0", "newest"},
        {"clip-1", "older"},
        separator,
        {"open", "Korvel öffnen"},
        {"capture", "Zwischenablage nachschlagen\t⌘⇧V"},
        {"quit-onboarding", "Einführung beenden"},
        {"quit", "Korvel beenden"}}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(tray_menu_entries(r.summaries, "⌘⇧V", r.labels), r.expected) << r.name;
  }
}

TEST(Summarize, TakesTheFirstLineWithTextCutAfter48Characters) {
  const std::string line48(48, 'a');
  const std::string cyrillic49 = [] {
    std::string s;
    for (int i = 0; i < 49; ++i) s += "ж";
    return s;
  }();
  std::string cyrillic48;
  for (int i = 0; i < 48; ++i) cyrillic48 += "ж";
  const std::pair<std::string, std::string> cases[] = {
      {"hello", "hello"},
      {"\n  \n   first real line   \nsecond", "first real line"},
      {"\r\n\t\r\nWort\r\nzwei", "Wort"},
      {std::string(60, 'x'), std::string(48, 'x') + "…"},
      {line48, line48},
      {line48 + "\nmore", line48},
      {cyrillic49, cyrillic48 + "…"},
      {"  \n \n", ""},
      {"a\rb", "a\rb"},  // a carriage return alone does not break the line
  };
  for (const auto& [text, summary] : cases) EXPECT_EQ(summarize(text), summary) << text;
}

TEST(HistoryIndexOf, ReadsClipIdsOnly) {
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {"clip-0", 0},    {"clip-3", 3},
      {"clip-+1", 1},   {"clip-007", 7},
      {"clip-", {}},    {"clip--1", {}},
      {"clip-1x", {}},  {"clip- 1", {}},
      {"clip-++1", {}}, {"clip-1.0", {}},
      {"empty", {}},    {"capture", {}},
      {"Clip-1", {}},   {"clip-99999999999999999999999", {}},
  };
  for (const auto& [id, index] : cases) EXPECT_EQ(history_index_of(id), index) << id;
}

TEST(ReadTrayLabels, AcceptsAllSixFieldsAsObjectOrArray) {
  const auto object = nlohmann::json::parse(R"({
    "open": "Öffnen", "capture": "Nachschlagen", "quit": "Beenden", "empty": "Leer",
    "quitOnboarding": "Einführung beenden", "showQuitOnboarding": true, "extra": 1 })");
  const auto array =
      nlohmann::json::parse(R"(["Öffnen", "Nachschlagen", "Beenden", "Leer", "Einführung beenden", true])");
  for (const auto& value : {object, array}) {
    const auto labels = read_tray_labels(value);
    ASSERT_TRUE(labels) << labels.error_text();
    EXPECT_EQ(labels.value().open, "Öffnen");
    EXPECT_EQ(labels.value().capture, "Nachschlagen");
    EXPECT_EQ(labels.value().quit, "Beenden");
    EXPECT_EQ(labels.value().empty, "Leer");
    EXPECT_EQ(labels.value().quit_onboarding, "Einführung beenden");
    EXPECT_TRUE(labels.value().show_quit_onboarding);
  }
}

TEST(ReadTrayLabels, RefusesWithTheReadersReason) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"open":"a","capture":"b","quit":"c","quitOnboarding":"e","showQuitOnboarding":false})",
       "missing field `empty`"},
      {R"({"open":"a","capture":"b","quit":"c","empty":"d","quitOnboarding":"e","showQuitOnboarding":"yes"})",
       R"(invalid type: string "yes", expected a boolean)"},
      {R"({"open":5,"capture":"b","quit":"c","empty":"d","quitOnboarding":"e","showQuitOnboarding":false})",
       "invalid type: integer `5`, expected a string"},
      {R"(["a","b","c","d","e"])", "invalid length 5, expected struct TrayLabels with 6 elements"},
      {R"("labels")", R"(invalid type: string "labels", expected struct TrayLabels)"},
      {"null", "invalid type: null, expected struct TrayLabels"},
  };
  for (const auto& [text, reason] : cases) {
    const auto labels = read_tray_labels(nlohmann::json::parse(text));
    ASSERT_FALSE(labels) << text;
    EXPECT_EQ(labels.error_text(), reason) << text;
  }
}

}  // namespace
}  // namespace korvel::capture
