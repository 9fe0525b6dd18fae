// A value or an error text, for the fallible operations of the platform layer.
// Errors stay plain text: every caller either shows the text to a page
// (command rejections) or prints it to standard error.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace korvel::platform {

struct error {
  std::string message;
};

template <typename T>
class [[nodiscard]] result {
 public:
  result(T value) : m_value(std::in_place_index<0>, std::move(value)) {}
  result(error failure) : m_value(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return m_value.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(m_value); }
  const T& value() const& { return std::get<0>(m_value); }
  T&& value() && { return std::get<0>(std::move(m_value)); }
  const std::string& error_text() const { return std::get<1>(m_value).message; }

 private:
  std::variant<T, error> m_value;
};

template <>
class [[nodiscard]] result<void> {
 public:
  result() = default;
  result(error failure) : m_error(std::move(failure.message)), m_failed(true) {}

  bool ok() const { return !m_failed; }
  explicit operator bool() const { return ok(); }
  const std::string& error_text() const { return m_error; }

 private:
  std::string m_error;
  bool m_failed = false;
};

inline error fail(std::string message) {
  return error{std::move(message)};
}

}  // namespace korvel::platform
