// Which argument lists deliver a link to the pages, and in which form.
#include <gtest/gtest.h>

#include "src/lib/link_rule.hpp"

namespace korvel {
namespace {

TEST(LinkRule, OnlyOneKorvelLinkAfterTheProgramPath) {
  const std::vector<std::string> schemes{"korvel"};
  struct link_case {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> delivered;
  };
  // The first argument is the program path, so a link counts only as the second of exactly two.
  // Schemes must match whole: "korvelx" is not "korvel". Port 70000 is above the highest port,
  // 65535. What is delivered is the normalised link, not the argument as given: the scheme is
  // lowered and a blank in the query becomes %20.
  const link_case cases[] = {
      {"no argument", {"/usr/bin/korvel-desktop"}, std::nullopt},
      {"callback link",
       {"korvel-desktop", "korvel://callback?code=x&state=y"},
       "korvel://callback?code=x&state=y"},
      {"link and one more", {"korvel-desktop", "korvel://callback?code=x", "--extra"}, std::nullopt},
      {"https link", {"korvel-desktop", "https://example.com/callback"}, std::nullopt},
      {"not a URL", {"korvel-desktop", "callback?code=x"}, std::nullopt},
      {"blank in the host", {"korvel-desktop", "korvel://call back"}, std::nullopt},
      {"port out of range", {"korvel-desktop", "korvel://host:70000/x"}, std::nullopt},
      {"scheme in capitals", {"korvel-desktop", "KORVEL://callback"}, "korvel://callback"},
      {"blank in the query", {"korvel-desktop", "korvel://callback?q=a b"}, "korvel://callback?q=a%20b"},
      {"other scheme only by prefix", {"korvel-desktop", "korvelx://callback"}, std::nullopt},
      {"empty argument", {"korvel-desktop", ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(link_to_deliver(c.args, schemes), c.delivered) << c.name;
  }
}

TEST(LinkRule, NormalisedFormKeepsWellFormedLinks) {
  for (const char* link : {"korvel://callback?code=x&state=y", "korvel://callback/path#frag", "korvel:opaque",
                           "korvel://user@host:8080/p?q"}) {
    EXPECT_EQ(normalise_url(link), link);
  }
  // Blanks and line breaks around the link are dropped, unlike a blank inside the query, which is
  // escaped.
  EXPECT_EQ(normalise_url("  korvel://cb\n  "), "korvel://cb");
  // The letter é is two bytes in UTF-8, C3 and A9, and each gets its own escape.
  EXPECT_EQ(normalise_url("korvel://cb/\xC3\xA9"), "korvel://cb/%C3%A9");
}

}  // namespace
}  // namespace korvel
