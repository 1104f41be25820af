#include "query/page_fetch.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "query/keyword_in_address.h"
#include "query/query_cookies.h"
#include "query/request_pages.h"
#include "query/source_table.h"
#include "text/charset_to_ansi.h"
#include "text/encoding.h"
#include "text/large_buffer.h"
#include "text/wide_charset.h"
#include "web/abort_scope.h"
#include "web/com_fetch.h"
#include "web/deadline.h"
#include "web/header_text.h"
#include "web/inet_fetch.h"
#include "web/redirect_location.h"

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

// The failure of a hop that is never requested.
FetchResult Unrequested(FetchFailure failure) {
  FetchResult result;
  result.failure = failure;
  result.reason = FailureReason(failure);
  return result;
}

// The body goes to the end of `bodies`. The hop gets what is left of
// `deadline`; with a `gate`, its request waits for it with the connection open.
FetchResult FetchOnce(RequestHeaders headers, const Text& address, const QueryCookies& cookies,
                      const Deadline& deadline, PageBuffer& bodies, const RequestGate& gate) {
  // A zero deadline would mean none to the routines.
  if (deadline.Passed()) return Unrequested(FetchFailure::kTimeout);
  if (headers == RequestHeaders::kBrowser) {
    // This routine's own cookie jar already carries what earlier pages set.
    InetFetchOptions options;
    options.bodySink = &bodies;
    options.deadline = deadline.Remaining();
    options.gate = gate;
    return InetFetch(address, options);
  }
  ComFetchOptions options;
  options.bodySink = &bodies;
  options.deadline = deadline.Remaining();
  // A Cookie line only when the query holds cookies for this address;
  // without one the request carries just the default lines.
  options.headers = cookies.HeaderLine(address);
  options.gate = gate;
  return ComFetch(address, options);
}

// The final response's page: its body up to a zero byte, unless the page is
// in UTF-16 or UTF-32, whose characters hold zero bytes.
FetchedPage FinalPage(PageVerdict verdict, const FetchResult& result, PageBuffer& bodies,
                      std::size_t start) {
  const std::string_view body = bodies.view().substr(start);
  DeclaredCharset charset = WidePageCharset(result.headers, body);
  const std::string_view kept =
      charset.family == CharsetFamily::kNone ? body.substr(0, body.find('\0')) : body;
  if (charset.family == CharsetFamily::kNone) charset = DeclaredPageCharset(result.headers, kept);
  FetchedPage page{std::move(verdict), kept.size(), std::move(charset)};
  page.timedOut = result.failure == FetchFailure::kTimeout;
  bodies.Truncate(start + kept.size());
  return page;
}

// `gate`, when set, holds the first hop's request (see PageGate).
FetchedPage FetchPage(const SearchRequest& request, Text address, const Deadline& deadline,
                      QueryCookies& cookies, PageBuffer& bodies, const std::stop_token& stop,
                      const RequestGate& gate = {}) {
  const std::vector<std::string>& hosts = request.verificationHosts;
  const Text requested = address;
  const std::size_t start = bodies.size();
  for (int hop = 0;; ++hop) {
    FetchResult result = FetchOnce(request.row.traits.headers, address, cookies, deadline, bodies,
                                   hop == 0 ? gate : RequestGate());
    const std::string_view body = bodies.view().substr(start);
    cookies.Take(address, result.headers);
    const bool redirect = result.ok() && result.status >= 300 && result.status < 400;
    const Text location = redirect ? LocationValue(result.headers) : Text();
    PageResponse response;
    response.address = requested;
    response.finalAddress = address;
    response.status = result.status;
    response.transferFailed = !result.ok();
    response.failureReason = result.reason;
    response.body = body;
    if (location.empty()) return FinalPage(ClassifyPage(response, hosts), result, bodies, start);
    const std::optional<Text> next = ResolveReference(address, location);
    response.redirectLocation = next ? *next : location;
    PageVerdict verdict = ClassifyPage(response, hosts);
    // The routines' own rules for the hops they follow hold here too.
    const FetchFailure refused = !next                  ? FetchFailure::kBadAddress
                                 : hop >= kMaxRedirects ? FetchFailure::kTooManyRedirects
                                 : IsHttps(address) && !IsHttps(*next)
                                     ? FetchFailure::kRefusedRedirect
                                 : stop.stop_requested() ? FetchFailure::kAborted
                                                         : FetchFailure::kNone;
    if (verdict.kind != PageVerdictKind::kBlocked && refused != FetchFailure::kNone) {
      response.redirectLocation = {};
      response.transferFailed = true;
      response.failureReason = FailureReason(refused);
      verdict = ClassifyPage(response, hosts);
    }
    bodies.Truncate(start);  // a hop's body is no page
    if (verdict.kind == PageVerdictKind::kBlocked || refused != FetchFailure::kNone) {
      return {std::move(verdict), 0, {}};
    }
    address = *next;
  }
}

bool EndsQuery(const FetchedPage& page) {
  // A host that has let a page time out is asked for no further page, as
  // after a block: the query's time is better spent ending.
  return page.verdict.kind == PageVerdictKind::kBlocked || page.timedOut;
}

// Appends one page, fetched into its own buffer (emptied), to the query's pages.
void Add(ResultPages& pages, FetchedPage page, PageBuffer& bodies) {
  pages.bodies.Append(bodies.view());
  bodies = PageBuffer();
  pages.pages.push_back(std::move(page));
}

// Pages 2..N fetched together once page 1 is in, on connections opened while
// page 1 was in flight: each worker takes the next page, opens its
// connection at once and holds the request at the gate until page 1 (and
// its cookies) is in. A block or time-out on page k aborts the pages after
// it; the pages before it are kept, as if fetched one after another.
class PagesTogether {
 public:
  PagesTogether(const SearchRequest& request, const Deadline& query, const std::stop_token& stop)
      : request_(request), query_(query), stop_(stop), slots_(request.pages + 1) {}

  // Starts up to `workers` threads for pages 2..N; with none to be had, the
  // caller's thread runs them in turn during Collect.
  void Start(int workers) {
    for (int i = 0; i < workers && i < request_.pages - 1; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  // Page 1 is in (or never will be): the held requests go, with its
  // cookies, unless it ended the query.
  void PageOneIn(const QueryCookies& cookies, bool endsQuery) {
    const std::lock_guard lock(mutex_);
    pageOne_ = &cookies;
    if (endsQuery) cutoff_ = 1;
    changed_.notify_all();
  }

  // Pages 2.. in order into `pages` until one ends the query, each through
  // `arrived` as it joins. Waits for every worker.
  void Collect(ResultPages& pages, const std::function<void(const ResultPages&)>& arrived) {
    if (threads_.empty()) Work();
    const std::size_t pageOneDropped = pages.cookiesDropped;
    for (int page = 2; page <= request_.pages && !stop_.stop_requested(); ++page) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return slots_[page].done; });
      Slot& slot = slots_[page];
      if (!slot.fetched) break;
      lock.unlock();
      pages.cookiesDropped += slot.cookies.Dropped() - pageOneDropped;
      const bool last = EndsQuery(*slot.fetched);
      Add(pages, *std::move(slot.fetched), slot.bodies);
      if (arrived) arrived(pages);
      if (last) break;
    }
    threads_.clear();  // joins
  }

 private:
  struct Slot {
    bool done = false;
    std::optional<FetchedPage> fetched;  // none when never requested
    PageBuffer bodies;
    QueryCookies cookies;
  };

  void Work() {
    int page = 0;
    const AbortScope abort([&] { return stop_.stop_requested() || page > cutoff_.load(); });
    while ((page = next_++) <= request_.pages) {
      Slot& slot = slots_[page];
      if (page <= cutoff_.load() && !stop_.stop_requested()) {
        Deadline deadline = query_;
        bool expired = false;
        FetchedPage fetched =
            FetchPage(request_, RequestPageAddress(request_, request_.firstPage + page - 1),
                      deadline, slot.cookies, slot.bodies, stop_,
                      [&] { return Release(page, slot.cookies, deadline, expired); });
        if (expired) fetched.timedOut = true;
        if (EndsQuery(fetched)) {
          int cutoff = cutoff_.load();
          while (page < cutoff && !cutoff_.compare_exchange_weak(cutoff, page)) {
          }
        }
        // An aborted page is no page: the query ends before it.
        if (page <= cutoff_.load() && !stop_.stop_requested()) slot.fetched = std::move(fetched);
      }
      const std::lock_guard lock(mutex_);
      slot.done = true;
      changed_.notify_all();
    }
  }

  // The gate of page `page`'s first request: open until page 1 is in.
  std::optional<GateRelease> Release(int page, QueryCookies& cookies, Deadline& deadline,
                                     bool& expired) {
    constexpr auto kCheck = std::chrono::milliseconds(25);
    std::unique_lock lock(mutex_);
    while (!pageOne_) {
      if (AbortRequested()) return std::nullopt;
      changed_.wait_for(lock, kCheck);
    }
    if (page > cutoff_.load() || AbortRequested()) return std::nullopt;
    cookies = *pageOne_;
    lock.unlock();
    deadline = query_.Within(request_.pageDeadline);
    if (deadline.Passed()) {
      expired = true;
      return std::nullopt;
    }
    const Text address = RequestPageAddress(request_, request_.firstPage + page - 1);
    GateRelease release;
    if (request_.row.traits.headers != RequestHeaders::kBrowser) {
      release.cookie = HeaderValue(cookies.HeaderLine(address));
    }
    release.deadline = deadline.Remaining();
    return release;
  }

  const SearchRequest& request_;
  const Deadline query_;
  const std::stop_token& stop_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const QueryCookies* pageOne_ = nullptr;  // set once page 1 is in
  std::atomic<int> cutoff_{INT_MAX};       // the first page that ended the query
  std::atomic<int> next_{2};
  std::vector<Slot> slots_;
  std::vector<std::jthread> threads_;
};

}  // namespace

Text PageAddress(std::string_view searchAddress, std::string_view keyword,
                 const SourceTraits& traits, int page) {
  Text address(searchAddress);
  address += traits.keywordForm == KeywordForm::kUtf8Percent ? UrlEncode(keyword, true, true)
                                                             : KeywordInAddress(keyword);
  if (page > 1) address += "&pn=" + std::to_string((page - 1) * traits.pageStep);
  return address;
}

std::optional<ResultPages> FetchResultPages(
    const SearchRequest& request, const std::stop_token& stop,
    const std::function<void(const ResultPages&)>& arrived) {
  ResultPages result;
  QueryCookies cookies;
  const Deadline query = Deadline::In(request.queryDeadline);
  const auto address = [&](int page) {
    return RequestPageAddress(request, request.firstPage + page - 1);
  };
  if (request.pages > 1 && request.row.traits.pagesAtOnce > 1) {
    PagesTogether rest(request, query, stop);
    if (!stop.stop_requested()) {
      rest.Start(std::min(request.row.traits.pagesAtOnce, request.pages - 1));
      result.pages.push_back(FetchPage(request, address(1), query.Within(request.pageDeadline),
                                       cookies, result.bodies, stop));
    }
    rest.PageOneIn(cookies, result.pages.empty() || EndsQuery(result.pages.back()));
    if (!stop.stop_requested()) {
      if (arrived) arrived(result);
      result.cookiesDropped = cookies.Dropped();
      if (!EndsQuery(result.pages.back())) rest.Collect(result, arrived);
    }
    if (stop.stop_requested()) return std::nullopt;  // `rest` has joined its workers
    return result;
  }
  for (int page = 1; page <= request.pages; ++page) {
    if (stop.stop_requested()) return std::nullopt;
    result.pages.push_back(FetchPage(request, address(page), query.Within(request.pageDeadline),
                                     cookies, result.bodies, stop));
    if (arrived) arrived(result);
    if (EndsQuery(result.pages.back())) break;
  }
  if (stop.stop_requested()) return std::nullopt;
  result.cookiesDropped = cookies.Dropped();
  return result;
}

RegexSubject JoinPages(ResultPages pages, CharsetFamily fallback) {
  const std::vector<FetchedPage>& fetched = pages.pages;
  const auto family = [&](const FetchedPage& page) {
    return page.charset.family == CharsetFamily::kNone ? fallback : page.charset.family;
  };
  const auto all = [&](CharsetFamily wanted) {
    return std::ranges::all_of(fetched,
                               [&](const FetchedPage& page) { return family(page) == wanted; });
  };
  // The stages read only group texts: UTF-8 pages are kept once, as the
  // engine's UTF-8, and only what the groups match is converted.
  if (all(CharsetFamily::kUtf8)) return RegexSubject::ForGroupsFromUtf8(std::move(pages.bodies));
  std::vector<std::size_t> ends;
  for (const FetchedPage& page : fetched) {
    ends.push_back((ends.empty() ? 0 : ends.back()) + page.bodySize);
  }
  if (all(CharsetFamily::kCp936)) {
    if (std::optional<RegexSubject> subject =
            RegexSubject::ForGroupsFromCp936(pages.bodies, ends)) {
      return *std::move(subject);
    }
  }
  const std::string_view bodies = pages.bodies.view();
  const auto start = [&](std::size_t i) { return i == 0 ? 0 : ends[i - 1]; };
  Text joined;
  ReserveLarge(joined, bodies.size());
  // Runs of one charset are converted whole: a character split across two
  // pages' bodies would not survive a conversion page by page.
  for (std::size_t begin = 0; begin < fetched.size();) {
    std::size_t end = begin + 1;
    while (end < fetched.size() && family(fetched[end]) == family(fetched[begin]) &&
           (family(fetched[end]) != CharsetFamily::kOther ||
            fetched[end].charset.name == fetched[begin].charset.name)) {
      ++end;
    }
    const std::string_view run = bodies.substr(start(begin), ends[end - 1] - start(begin));
    if (family(fetched[begin]) == CharsetFamily::kCp936) {
      joined += run;  // already the stages' code page
    } else {
      joined += PageBytesToAnsi(run, fetched[begin].charset, fallback);
    }
    begin = end;
  }
  return RegexSubject::FromText(std::move(joined));
}

}  // namespace quenlit
