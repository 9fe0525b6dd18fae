#include "capture/clipboard_history.hpp"

#include <gtest/gtest.h>

#include "capture/capture_text.hpp"

namespace korvel::capture {
namespace {

using entries = std::vector<std::string>;

TEST(RecordText, KeepsTenDistinctTextsNewestFirst) {
  struct row {
    const char* name;
    entries before;
    std::string text;
    bool changed;
    entries after;
  };
  const entries ten = {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
  const row rows[] = {
      {"first copy", {}, "A", true, {"A"}},
      {"newest again", {"A", "B"}, "A", false, {"A", "B"}},
      {"older one moves to the front", {"B", "A"}, "A", true, {"A", "B"}},
      {"letter case counts", {"Hello"}, "hello", true, {"hello", "Hello"}},
      {"an eleventh drops the oldest", ten, "10", true, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {"a repeat in a full history drops nothing else",
       ten,
       "0",
       true,
       {"0", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {"texts of any length", {}, std::string(100000, 'x'), true, {std::string(100000, 'x')}},
  };
  for (const auto& r : rows) {
    ClipboardHistory history{r.before};
    EXPECT_EQ(record_text(history, r.text), r.changed) << r.name;
    EXPECT_EQ(history.entries, r.after) << r.name;
  }
}

TEST(CaptureToJson, HasTextAndANullSourceUrl) {
  EXPECT_EQ(capture_to_json({"persistent effort", std::nullopt}),
            nlohmann::json::parse(R"({"text":"persistent effort","sourceUrl":null})"));
  EXPECT_EQ(capture_to_json({"Wort", "https://example.org/a"}),
            nlohmann::json::parse(R"({"text":"Wort","sourceUrl":"https://example.org/a"})"));
}

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"  hello  ", "hello"},
      {"\t\r\n hello world \n", "hello world"},
      {"\u00A0\u3000\u2003Wort\u2029", "Wort"},
      {"a  b", "a  b"},
      {"   ", ""},
      {"\u200B x", "\u200B x"},  // a zero-width space is not white space
      {"\xFF ", "\xFF"},         // a stray byte is kept as it is
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trim_white_space(text), trimmed) << text;
}

}  // namespace
}  // namespace korvel::capture
