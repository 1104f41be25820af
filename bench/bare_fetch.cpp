// The floor of a one-shot query: a process that fetches the given addresses
// with libcurl on one connection, trusting only the given CA, and throws the
// bodies away. Prints the bytes received; exits with 1 when a fetch fails.
//
// Usage: bare_fetch CA_FILE URL...

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace {

std::size_t Count(char*, std::size_t size, std::size_t count, void* total) {
  *static_cast<std::size_t*>(total) += size * count;
  return size * count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
  std::size_t total = 0;
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, argv[1]);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Count);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &total);
  for (int i = 2; i < argc; ++i) {
    curl_easy_setopt(curl.get(), CURLOPT_URL, argv[i]);
    long status = 0;
    if (curl_easy_perform(curl.get()) != CURLE_OK ||
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200) {
      return 1;
    }
  }
  std::printf("%zu\n", total);
  return 0;
}
