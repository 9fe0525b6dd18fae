#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analysis/wordnet.hpp"

// A morphological analyser compiled as a letter transducer (the lttoolbox format Debian's
// machine-translation language data ships as "*.automorf.bin"): it gives every dictionary form
// a word form can be of, irregular ones included ("andavano" -> "andare", "yeux" -> "oeil").
// The transducer runs in its own thread over a pair of pipes, a word at a time, the way its
// library reads a stream; a call waits a bounded time for the answer.
namespace korvel::analysis {

struct transducer_reading {
  std::string lemma;
  std::optional<word_class> pos;
  std::string gender;  // "masculine", "feminine" or ""
  bool proper_noun = false;
};

class letter_transducer {
 public:
  // Loads the transducer; `ready()` tells whether that worked.
  explicit letter_transducer(const std::filesystem::path& file);
  ~letter_transducer();
  letter_transducer(const letter_transducer&) = delete;
  letter_transducer& operator=(const letter_transducer&) = delete;

  bool ready() const { return m_ready; }

  // The readings of one word, in the transducer's order; empty when it does not know the word,
  // the text is more than one word, or the transducer has stopped answering.
  std::vector<transducer_reading> readings(std::string_view word);

 private:
  struct channel;
  static void run(const std::shared_ptr<channel>& shared);
  std::optional<std::string> ask(std::string_view word);

  std::shared_ptr<channel> m_channel;  // shared with the transducer's thread
  bool m_ready = false;
  int m_to_transducer = -1;  // we write words here
  std::thread m_thread;
  std::mutex m_mutex;
  std::string m_pending;  // what came after the last answer's end
  bool m_broken = false;  // it stopped or failed to answer: not asked again
  bool m_stuck = false;   // it did not answer in time and may still be running
};

// The readings of one analysed word in the stream format ("^yeux/oeil<n><m><pl>$"); none
// for an unknown word ("^xyz/*xyz$") or for more than one word.
std::vector<transducer_reading> parse_transducer_output(std::string_view output);

}  // namespace korvel::analysis
