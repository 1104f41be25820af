#include "query/page_fetch.h"

#include <algorithm>
#include <cctype>

#include "query/query_cookies.h"
#include "query/query_worker.h"
#include "query/source_table.h"
#include "text/charset_to_ansi.h"
#include "text/large_buffer.h"
#include "web/com_fetch.h"
#include "web/header_text.h"
#include "web/inet_fetch.h"

namespace quenlit {
namespace {

// As many hops as the request routines follow on their own.
constexpr int kMaxRedirects = 10;

bool IsHttps(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  }
  return true;
}

// `location` read against `base`, for the forms redirects use.
Text ResolveLocation(std::string_view base, std::string_view location) {
  if (location.find("://") != std::string_view::npos) return Text(location);
  const std::size_t schemeEnd = base.find("://");
  const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  if (location.starts_with("//"))
    return Text(base.substr(0, hostStart - 1)) + Text(location.substr(1));
  const std::size_t pathStart = std::min(base.find('/', hostStart), base.size());
  if (location.starts_with('/')) return Text(base.substr(0, pathStart)) + Text(location);
  const std::size_t query = std::min(base.find_first_of("?#", pathStart), base.size());
  const std::size_t slash = base.rfind('/', query);
  if (slash == std::string_view::npos || slash < pathStart) {
    return Text(base.substr(0, pathStart)) + "/" + Text(location);
  }
  return Text(base.substr(0, slash + 1)) + Text(location);
}

Text LocationOf(const Text& headers) {
  Text location = TextBetween(headers, "Location: ", "\r\n");
  return location.empty() ? TextBetween(headers, "location: ", "\r\n") : location;
}

FetchResult FetchOnce(RequestRoutine routine, const Text& address, const QueryCookies& cookies) {
  if (routine == RequestRoutine::kInet) {
    // This routine's own cookie jar already carries what earlier pages set.
    InetFetchOptions options;
    options.forbidRedirect = true;
    return InetFetch(address, options);
  }
  ComFetchOptions options;
  options.forbidRedirect = true;
  // Only a cookie the query was given is added: otherwise the request stays
  // as it has always been sent.
  options.headers = cookies.HeaderLine(address);
  return ComFetch(address, options);
}

FetchedPage FetchPage(const SearchRequest& request, Text address, QueryCookies& cookies) {
  const std::vector<std::string_view> hosts(request.verificationHosts.begin(),
                                            request.verificationHosts.end());
  const Text requested = address;
  for (int hop = 0;; ++hop) {
    FetchResult result = FetchOnce(request.row.traits.request, address, cookies);
    cookies.Take(address, result.headers);
    const bool redirect = result.ok() && result.status >= 300 && result.status < 400;
    const Text location = redirect ? LocationOf(result.headers) : Text();
    PageResponse response;
    response.address = requested;
    response.finalAddress = address;
    response.status = result.status;
    response.transferFailed = !result.ok();
    response.failureReason = result.reason;
    response.body = result.body;
    if (location.empty()) {
      FetchedPage page{ClassifyPage(response, hosts), std::move(result.body), {}};
      // The body ends at a zero byte; cut in place rather than copied.
      page.body.resize(std::min(page.body.size(), page.body.find('\0')));
      page.charset = DeclaredPageCharset(result.headers, page.body);
      return page;
    }
    const Text next = ResolveLocation(address, location);
    response.redirectLocation = next;
    PageVerdict verdict = ClassifyPage(response, hosts);
    if (verdict.kind == PageVerdictKind::kBlocked) return {std::move(verdict), {}, {}};
    // The routines' own rules for the hops they follow hold here too.
    FetchFailure refused = FetchFailure::kNone;
    if (IsHttps(address) && !IsHttps(next)) refused = FetchFailure::kRefusedRedirect;
    if (hop + 1 >= kMaxRedirects) refused = FetchFailure::kTooManyRedirects;
    if (refused != FetchFailure::kNone) {
      response.redirectLocation = {};
      response.transferFailed = true;
      response.failureReason = FailureReason(refused);
      return {ClassifyPage(response, hosts), {}, {}};
    }
    address = next;
  }
}

}  // namespace

std::optional<std::vector<FetchedPage>> FetchResultPages(const SearchRequest& request,
                                                         const std::stop_token& stop) {
  std::vector<FetchedPage> pages;
  QueryCookies cookies;
  for (int page = 1; page <= request.pages; ++page) {
    if (stop.stop_requested()) return std::nullopt;
    pages.push_back(FetchPage(
        request, PageAddress(request.row.searchAddress, request.keyword, request.row.traits, page),
        cookies));
    if (pages.back().verdict.kind == PageVerdictKind::kBlocked) break;
  }
  if (stop.stop_requested()) return std::nullopt;
  return pages;
}

RegexSubject JoinPages(std::vector<FetchedPage> pages, CharsetFamily fallback) {
  const auto family = [&](const FetchedPage& page) {
    return page.charset.family == CharsetFamily::kNone ? fallback : page.charset.family;
  };
  bool allUtf8 = true;
  for (const FetchedPage& page : pages) allUtf8 = allUtf8 && family(page) == CharsetFamily::kUtf8;
  // One text reserved at its whole size and moved into the subject: no copy
  // per page or per growth. Each body is freed once it is in, so the pages
  // are held about once, not twice.
  std::size_t total = 0;
  for (const FetchedPage& page : pages) total += page.body.size();
  Text joined;
  if (allUtf8) {
    // The stages read only group texts: the pages are kept once, as the
    // engine's UTF-8, and only what the groups match is converted.
    if (pages.size() == 1) return RegexSubject::ForGroupsFromUtf8(std::move(pages.front().body));
    ReserveLarge(joined, total);
    for (FetchedPage& page : pages) {
      joined += page.body;
      ReleaseLarge(page.body);
    }
    return RegexSubject::ForGroupsFromUtf8(std::move(joined));
  }
  bool allCp936 = true;
  for (const FetchedPage& page : pages)
    allCp936 = allCp936 && family(page) == CharsetFamily::kCp936;
  if (allCp936) {
    std::vector<Bytes> bodies;
    bodies.reserve(pages.size());
    for (FetchedPage& page : pages) bodies.push_back(std::move(page.body));
    if (std::optional<RegexSubject> subject = RegexSubject::ForGroupsFromCp936(bodies)) {
      return *std::move(subject);
    }
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i].body = std::move(bodies[i]);
  }
  ReserveLarge(joined, total);
  // Runs of one charset are converted whole: a character split across two
  // pages' bodies would not survive a conversion page by page.
  for (std::size_t begin = 0; begin < pages.size();) {
    std::size_t end = begin + 1;
    while (end < pages.size() && family(pages[end]) == family(pages[begin]) &&
           (family(pages[end]) != CharsetFamily::kOther ||
            pages[end].charset.name == pages[begin].charset.name)) {
      ++end;
    }
    if (family(pages[begin]) == CharsetFamily::kCp936) {
      // Already the stages' code page: appended as it is.
      for (std::size_t i = begin; i < end; ++i) {
        joined += pages[i].body;
        ReleaseLarge(pages[i].body);
      }
    } else {
      Bytes run;
      for (std::size_t i = begin; i < end; ++i) {
        run += pages[i].body;
        ReleaseLarge(pages[i].body);
      }
      joined += PageBytesToAnsi(run, pages[begin].charset, fallback);
    }
    begin = end;
  }
  return RegexSubject::FromText(std::move(joined));
}

}  // namespace quenlit
