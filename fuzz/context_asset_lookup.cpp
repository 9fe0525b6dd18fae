// Any address of the app's own scheme is answered from the embedded table and only from
// it: a file of the table, or the page index.html, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fake_table.hpp"
#include "korvel/context/asset_store.hpp"

using korvel::context::testing::fake_table;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fake_table files({{"/index.html", "<!doctype html><p>page</p>"},
                                 {"/assets/app.js", "console.log('app')"},
                                 {"/docs/index.html", "<p>docs</p>"},
                                 {"/a b/c.css", "p{}"}});
  std::string address(reinterpret_cast<const char*>(data), size);
  (void)korvel::context::requested_asset_path(address);
  auto answer = korvel::context::answer_asset_request(files.table(), address);
  if (answer.status != 200) std::abort();
  std::string body(answer.body.begin(), answer.body.end());
  bool known = body == "<!doctype html><p>page</p>" || body == "console.log('app')" ||
               body == "<p>docs</p>" || body == "p{}";
  if (!known) std::abort();
  return 0;
}
