#include "analysis/phonemes.hpp"

#include <mutex>

#include <espeak-ng/speak_lib.h>

namespace korvel::analysis {

namespace {

std::mutex engine_mutex;

bool engine_ready() {
  // Synchronous output with no audio device: only the text-to-phoneme step is used.
  static const bool ready =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0;
  return ready;
}

}  // namespace

std::optional<std::string> voice_for_language(std::string_view language, std::string_view accent) {
  if (language == "en") return accent == "gb" ? "en-gb" : "en-us";
  if (language == "pt") return accent == "br" ? "pt-br" : "pt";
  if (language == "zh") return "cmn";
  static constexpr std::string_view single_voice[] = {"de", "fr", "es", "it", "ru", "tr", "ja"};
  for (auto code : single_voice) {
    if (code == language) return std::string(code);
  }
  return std::nullopt;
}

std::optional<std::string> transcribe_ipa(std::string_view text, const std::string& voice) {
  std::lock_guard lock(engine_mutex);
  if (!engine_ready()) return std::nullopt;
  // Chosen by language tag, so "en-gb" finds the British voice whatever its file is called.
  espeak_VOICE wanted{};
  wanted.languages = voice.c_str();
  if (espeak_SetVoiceByProperties(&wanted) != EE_OK) return std::nullopt;
  std::string input(text);
  const void* cursor = input.c_str();
  std::string ipa;
  // One clause per call; the cursor is cleared after the last one.
  while (cursor != nullptr) {
    const char* clause = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (clause == nullptr) break;
    std::string piece(clause);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\n')) piece.pop_back();
    while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
    if (piece.empty()) continue;
    if (!ipa.empty()) ipa += ' ';
    ipa += piece;
  }
  if (ipa.empty()) return std::nullopt;
  return ipa;
}

}  // namespace korvel::analysis
