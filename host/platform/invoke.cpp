#include "platform/invoke.hpp"

#include <atomic>

namespace korvel::platform {

struct invoke_responder::channel {
  deliver_fn deliver;
  std::atomic<bool> answered{false};
};

invoke_responder::invoke_responder(deliver_fn deliver) : m_channel(std::make_shared<channel>()) {
  m_channel->deliver = std::move(deliver);
}

invoke_responder& invoke_responder::operator=(invoke_responder&& other) noexcept {
  if (this != &other) {
    if (m_channel && !m_channel->answered) reject("the command ended without an answer");
    m_channel = std::move(other.m_channel);
  }
  return *this;
}

invoke_responder::~invoke_responder() {
  if (m_channel && !m_channel->answered) reject("the command ended without an answer");
}

void invoke_responder::respond(const command_result& answer) {
  if (!m_channel || m_channel->answered.exchange(true)) return;
  if (m_channel->deliver) m_channel->deliver(answer);
}

bool invoke_responder::answered() const {
  return !m_channel || m_channel->answered;
}

}  // namespace korvel::platform
