// The floor of a one-shot query: a process that fetches the given addresses
// with libcurl, trusting only the given CA, and throws the bodies away. By
// default one after another on one connection; with --parallel all at once,
// each on a connection of its own, as a browser would. Prints the bytes
// received; exits with 1 when a fetch fails.
//
// Usage: bare_fetch [--parallel] CA_FILE URL...

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

std::size_t Count(char*, std::size_t size, std::size_t count, void* total) {
  *static_cast<std::size_t*>(total) += size * count;
  return size * count;
}

Easy NewEasy(const char* ca, std::size_t* total) {
  Easy curl(curl_easy_init(), &curl_easy_cleanup);
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Count);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, total);
  return curl;
}

bool Succeeded(CURL* curl) {
  long status = 0;
  return curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
}

bool FetchInTurn(const char* ca, char** urls, int count, std::size_t* total) {
  const Easy curl = NewEasy(ca, total);
  for (int i = 0; i < count; ++i) {
    curl_easy_setopt(curl.get(), CURLOPT_URL, urls[i]);
    if (curl_easy_perform(curl.get()) != CURLE_OK || !Succeeded(curl.get())) return false;
  }
  return true;
}

bool FetchAtOnce(const char* ca, char** urls, int count, std::size_t* total) {
  const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                    &curl_multi_cleanup);
  std::vector<Easy> transfers;
  for (int i = 0; i < count; ++i) {
    transfers.push_back(NewEasy(ca, total));
    curl_easy_setopt(transfers.back().get(), CURLOPT_URL, urls[i]);
    curl_multi_add_handle(multi.get(), transfers.back().get());
  }
  bool ok = true;
  int running = count;
  while (running > 0) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) return false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      ok = ok && message->data.result == CURLE_OK && Succeeded(message->easy_handle);
    }
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
  }
  for (const Easy& transfer : transfers) curl_multi_remove_handle(multi.get(), transfer.get());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool parallel = argc > 1 && std::strcmp(argv[1], "--parallel") == 0;
  const int first = parallel ? 2 : 1;
  if (argc < first + 2) return 2;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::size_t total = 0;
  const char* ca = argv[first];
  char** urls = argv + first + 1;
  const int count = argc - first - 1;
  if (!(parallel ? FetchAtOnce : FetchInTurn)(ca, urls, count, &total)) return 1;
  std::printf("%zu\n", total);
  return 0;
}
