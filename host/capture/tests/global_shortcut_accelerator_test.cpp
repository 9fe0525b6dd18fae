#include <gtest/gtest.h>

#include "platform/global_shortcut_accelerator.hpp"

namespace korvel::platform {
namespace {

struct accepted_case {
  const char* text;
  unsigned modifiers;
  char32_t character;
  const char* keysym_name;
};

TEST(ParseAccelerator, AcceptsModifierAndKeySpellings) {
  const accepted_case cases[] = {
      {"CmdOrCtrl+Shift+V", modifier_control | modifier_shift, U'v', ""},
      {"cmdorctrl+shift+v", modifier_control | modifier_shift, U'v', ""},
      {"Shift+CmdOrCtrl+K", modifier_control | modifier_shift, U'k', ""},
      {"ctrl + alt + f5", modifier_control | modifier_alt, 0, "F5"},
      {"Control+Option+F24", modifier_control | modifier_alt, 0, "F24"},
      {"Cmd+1", modifier_super, U'1', ""},
      {"Command+Space", modifier_super, 0, "space"},
      {"Super+Enter", modifier_super, 0, "Return"},
      {"Alt+Tab", modifier_alt, 0, "Tab"},
      {"Ctrl+ArrowUp", modifier_control, 0, "Up"},
      {"Ctrl+Left", modifier_control, 0, "Left"},
      {"Ctrl+PageDown", modifier_control, 0, "Next"},
      {"Ctrl+Shift+Plus", modifier_control | modifier_shift, 0, "plus"},
      {"Ctrl+,", modifier_control, U',', ""},
      {"Alt+/", modifier_alt, U'/', ""},
      {"Ctrl+Shift+?", modifier_control | modifier_shift, U'?', ""},
      {"Ctrl+\u00D6", modifier_control, U'\u00D6', ""},  // a recorder on a German layout
      {"Ctrl+Ctrl+V", modifier_control, U'v', ""},
      {"V", 0, U'v', ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_accelerator(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error_text();
    EXPECT_EQ(parsed.value().modifiers, c.modifiers) << c.text;
    EXPECT_EQ(parsed.value().character, c.character) << c.text;
    EXPECT_EQ(parsed.value().keysym_name, c.keysym_name) << c.text;
  }
}

TEST(ParseAccelerator, RefusesWithTheFaultAndTheText) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty accelerator"},
      {"   ", "empty accelerator"},
      {"Ctrl+Nonsense", "unsupported key \"Nonsense\" in accelerator \"Ctrl+Nonsense\""},
      {"Ctrl+F25", "unsupported key \"F25\" in accelerator \"Ctrl+F25\""},
      {"Ctrl+F0", "unsupported key \"F0\" in accelerator \"Ctrl+F0\""},
      {"Hyper+V", "unsupported key \"Hyper\" in accelerator \"Hyper+V\""},
      {"Ctrl++", "empty token in accelerator \"Ctrl++\""},
      {"Ctrl+", "empty token in accelerator \"Ctrl+\""},
      {"+V", "empty token in accelerator \"+V\""},
      {"Ctrl+ +V", "empty token in accelerator \"Ctrl+ +V\""},
      {"Ctrl+Shift", "invalid accelerator format \"Ctrl+Shift\": no key"},
      {"Ctrl+A+B", "invalid accelerator format \"Ctrl+A+B\": more than one key (\"A\" and \"B\")"},
      {"Ctrl+\x01", "unsupported key \"\x01\" in accelerator \"Ctrl+\x01\""},
      {"Ctrl+\xC3", "unsupported key \"\xC3\" in accelerator \"Ctrl+\xC3\""},  // a cut UTF-8 sequence
  };
  for (const auto& [text, error] : cases) {
    const auto parsed = parse_accelerator(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error_text(), error) << text;
  }
}

}  // namespace
}  // namespace korvel::platform
