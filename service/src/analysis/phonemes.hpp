#pragma once

#include <optional>
#include <string>
#include <string_view>

// IPA transcriptions from the espeak-ng speech engine's pronunciation rules and
// dictionaries. The engine keeps global state, so every call is serialised.
namespace korvel::analysis {

// The engine's language tag for a two-letter language code ("en-us" for "en"), or none.
std::optional<std::string> voice_for_language(std::string_view language, std::string_view accent = {});

// The IPA of `text` read in `voice`, or none when the engine or the voice is missing.
std::optional<std::string> transcribe_ipa(std::string_view text, const std::string& voice);

}  // namespace korvel::analysis
