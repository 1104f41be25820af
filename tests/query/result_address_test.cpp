#include "query/result_address.h"

#include <gtest/gtest.h>

namespace quenlit {
namespace {

TEST(ResultAddress, ARelativeAddressStaysOnThePrefixsHost) {
  const struct {
    const char* prefix;
    const char* found;
    const char* address;
  } cases[] = {
      // A prefix with no path: the host cannot run on into the found text.
      {"https://baike.example", "/item/x", "https://baike.example/item/x"},
      {"https://baike.example", "item/x", "https://baike.example/item/x"},
      {"https://baike.example", "@evil.example/x", "https://baike.example/@evil.example/x"},
      {"https://baike.example", ".evil.example/", "https://baike.example/.evil.example/"},
      {"https://baike.example:8443", ":1@evil.example/",
       "https://baike.example:8443/:1@evil.example/"},
      // A prefix with a path is joined as it is.
      {"https://zhidao.example/question", "/123.html", "https://zhidao.example/question/123.html"},
      {"https://zhidao.example/question", "123.html", "https://zhidao.example/question123.html"},
      {"https://jingyan.example/article", "@x", "https://jingyan.example/article@x"},
      // "http" anywhere: taken as it is.
      {"https://baike.example", "http://other.example/a", "http://other.example/a"},
      {"https://baike.example", "https://other.example/a", "https://other.example/a"},
      {"https://baike.example", "/item/http-guide", "/item/http-guide"},
      // No scheme in the prefix: nothing to keep.
      {"prefix", "x", "prefixx"},
      {"", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultAddress(c.prefix, c.found), c.address) << c.prefix << " + " << c.found;
  }
}

}  // namespace
}  // namespace quenlit
