#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the members of a JSON request body with their checks. A member that is missing
// where it is required, of another type, too long or not among the allowed values is
// answered with 400 "common.invalid_field" and the member's name in `params.field`.
namespace korvel::service {

// A JSON number that is a whole number from min to max (1.5, 1e19 and 2^64 are not).
std::optional<std::int64_t> integer_within(const nlohmann::json& value, std::int64_t min, std::int64_t max);

class body_reader {
 public:
  explicit body_reader(const nlohmann::json& body) : m_body(body) {}

  bool has(std::string_view name) const;

  // A non-blank string of at most max_length characters (code points).
  std::string text(std::string_view name, std::size_t max_length = 2000) const;
  std::optional<std::string> optional_text(std::string_view name, std::size_t max_length = 2000) const;
  std::string one_of(std::string_view name, std::initializer_list<std::string_view> choices) const;
  std::optional<std::string> optional_one_of(std::string_view name,
                                             std::initializer_list<std::string_view> choices) const;
  bool boolean(std::string_view name) const;
  std::optional<bool> optional_boolean(std::string_view name) const;
  std::optional<std::int64_t> optional_integer(std::string_view name, std::int64_t min,
                                               std::int64_t max) const;
  std::vector<std::string> text_list(std::string_view name, std::size_t max_entries = 100,
                                     std::size_t max_length = 200) const;
  std::optional<std::vector<std::string>> optional_text_list(std::string_view name,
                                                             std::size_t max_entries = 100,
                                                             std::size_t max_length = 200) const;
  const nlohmann::json& object(std::string_view name) const;

  [[noreturn]] static void reject(std::string_view name, const std::string& why);

 private:
  const nlohmann::json* find(std::string_view name) const;

  const nlohmann::json& m_body;
};

}  // namespace korvel::service
