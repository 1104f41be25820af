#include "web/transfer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "text/large_buffer.h"
#include "web/abort_scope.h"
#include "web/curl_handles.h"
#include "web/header_lines.h"
#include "web/proxy_choice.h"
#include "web/redirect_cookies.h"
#include "web/warm_sockets.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

using Clock = std::chrono::steady_clock;

// Collects the last response's head and body from libcurl's callbacks, which
// see every response: redirect hops, "100 Continue" and trailers included.
struct Receiver {
  Receiver(TransferResult& r, CURL* h, const TransferRequest& q)
      : result(r), easy(h), request(q), sinkStart(q.bodySink ? q.bodySink->size() : 0) {}

  TransferResult& result;
  CURL* easy;
  const TransferRequest& request;
  std::size_t sinkStart;  // where this transfer's body begins in the sink
  bool cookieSent = !request.cookie.empty();
  Text block;             // the head being received
  bool inHead = false;    // between a status line and its empty line
  std::size_t moved = 0;  // bytes received or sent, for the idle clock

  static std::size_t OnHeader(char* data, std::size_t, std::size_t n, void* self) {
    auto& r = *static_cast<Receiver*>(self);
    r.moved += n;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
      r.block.assign(line).append("\r\n");
      r.inHead = true;
      r.result.headersComplete = false;
      r.result.headerBlock.clear();
      r.result.status = 0;
      r.result.body.clear();
      if (r.request.bodySink) r.request.bodySink->Truncate(r.sinkStart);
    } else if (!r.inHead) {
      // a trailer after the body: not part of the head
    } else if (line.empty()) {
      r.inHead = false;
      const std::size_t space = r.block.find(' ');
      const long status = space == Text::npos ? 0 : std::atol(r.block.c_str() + space + 1);
      if (status >= 200) {  // a 1xx head precedes the real one
        r.result.headerBlock = r.block + "\r\n";
        r.result.headersComplete = true;
        r.result.status = status;
      }
      if (status >= 300 && status < 400 && r.request.followRedirects) r.BeforeNextHop();
    } else {
      if (r.block.size() + line.size() > kHeaderBlockCap) return 0;
      r.block.append(line).append("\r\n");
    }
    return n;
  }

  // Keeps the caller's cookies from a next hop that leaves the first origin.
  void BeforeNextHop() {
    const char* current = nullptr;
    if (cookieSent && curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current) == CURLE_OK &&
        RedirectLeavesOrigin(request.url, current ? current : "", block)) {
      // A caller's cookies are for the site asked, never for where it sends us.
      curl_easy_setopt(easy, CURLOPT_COOKIE, nullptr);
      cookieSent = false;
    }
  }

  static std::size_t OnBody(char* data, std::size_t, std::size_t n, void* self) {
    auto& r = *static_cast<Receiver*>(self);
    r.moved += n;
    try {
      return r.request.bodySink ? r.Keep(*r.request.bodySink, r.sinkStart, data, n)
                                : r.Keep(r.result.body, 0, data, n);
    } catch (const std::bad_alloc&) {
      return 0;  // the transfer fails; no exception crosses libcurl
    }
  }
  // Appends a piece of the body to `out`, whose first `start` bytes are not
  // this body's; 0 (which ends the transfer) once the body passes its cap.
  template <typename Out>
  std::size_t Keep(Out& out, std::size_t start, const char* data, std::size_t n) {
    const std::size_t size = out.size() - start;
    if (size == 0) {
      curl_off_t length = -1;
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (length > 0)
        Reserve(out, std::min<std::size_t>(static_cast<std::size_t>(length), kBodyCap));
    }
    if (size + n > kBodyCap) {
      out.append(data, kBodyCap - size);
      return 0;
    }
    out.append(data, n);
    return n;
  }
  static void Reserve(Bytes& body, std::size_t bytes) { ReserveLarge(body, bytes); }
  static void Reserve(PageBuffer& sink, std::size_t bytes) { sink.Reserve(bytes); }
};

const char* OrNull(const std::string& s) {
  return s.empty() ? nullptr : s.c_str();
}

// Holds the first request until the gate lets it go.
struct Held {
  CURL* easy;
  const RequestGate& gate;
  bool& cookieSent;
  Clock::time_point start = Clock::now();
  bool released = false;

  static int OnConnected(void* self, char*, char*, int, int) {
    auto& h = *static_cast<Held*>(self);
    if (h.released) return CURL_PREREQFUNC_OK;
    h.released = true;
    std::optional<GateRelease> release = h.gate();
    if (!release) return CURL_PREREQFUNC_ABORT;
    curl_easy_setopt(h.easy, CURLOPT_COOKIE, OrNull(release->cookie));
    h.cookieSent = !release->cookie.empty();
    // The deadline counts from the release: the wait was no part of the request.
    const auto waited = std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - h.start);
    curl_easy_setopt(h.easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>((waited + release->deadline).count()));
    return CURL_PREREQFUNC_OK;
  }
};

struct Progress {
  curl_off_t uploaded = 0;

  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    static_cast<Progress*>(self)->uploaded = ulnow;
    return 0;
  }
};

CURLcode TrustExtraCa(CURL*, void* sslContext, void* caFile) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  X509_STORE_load_file(store, static_cast<const std::string*>(caFile)->c_str());
  ERR_clear_error();  // a duplicate or missing file must not look like a TLS error later
  return CURLE_OK;
}

void Configure(CURL* h, const TransferRequest& r, const ProxyChoice& proxy,
               const std::string& caFile) {
  curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(h, CURLOPT_SHARE, SharedPoolFor(r.cookies));
  // Sharing a jar does not switch the cookie engine on by itself.
  if (r.cookies != CookieStore::kNone) curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, r.httpsRedirectsOnly ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_COOKIE, OrNull(r.cookie));
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024);
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, nullptr);
  curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(h, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
  curl_easy_setopt(h, CURLOPT_USERAGENT, OrNull(r.userAgent));
  // Set even when empty, so that libcurl never reads the environment itself.
  curl_easy_setopt(h, CURLOPT_PROXY, proxy.proxy.c_str());
  curl_easy_setopt(h, CURLOPT_NOPROXY, proxy.noProxy.c_str());
  curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  curl_easy_setopt(h, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
  curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(r.deadline.count()));
  // Parsing the whole CA bundle costs more than the rest of a cold HTTPS
  // request; the hashed directory yields the few issuers needed, on demand.
  if (const char* directory = HashedCaDirectory()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, directory);
  }
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, caFile.empty() ? nullptr : &TrustExtraCa);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &caFile);
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
}

// Drops every pointer into this call's data, so that a reused handle holds none.
void Unconfigure(CURL* h) {
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, nullptr);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, nullptr);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, nullptr);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, nullptr);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, nullptr);
  curl_easy_setopt(h, CURLOPT_COOKIE, nullptr);
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
}

bool RequestWentOut(CURL* h) {
  curl_off_t pretransfer = 0;
  return curl_easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK &&
         pretransfer > 0;
}

// Drives the transfer until it ends, the idle time-out passes or the thread's
// AbortScope asks.
CURLcode Drive(CURLM* multi, CURL* h, const TransferRequest& r, const Receiver& receiver,
               const Progress& progress) {
  constexpr auto kPollInterval = std::chrono::milliseconds(25);
  std::size_t lastMoved = 0;
  Clock::time_point idleSince = Clock::now();
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running == 0) break;
    if (AbortRequested()) return CURLE_ABORTED_BY_CALLBACK;
    const Clock::time_point now = Clock::now();
    const std::size_t moved = receiver.moved + static_cast<std::size_t>(progress.uploaded);
    if (moved != lastMoved || !RequestWentOut(h)) {
      lastMoved = moved;
      idleSince = now;
    } else if (now - idleSince > r.idleTimeout) {
      return CURLE_OPERATION_TIMEDOUT;
    }
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(kPollInterval.count()), nullptr);
  }
  CURLcode code = CURLE_FAILED_INIT;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == h) code = message->data.result;
  }
  return code;
}

// A warm socket can be closed by its server just after it was found open;
// a transfer it failed that way sent nothing yet and goes again afresh.
bool WarmSocketFailed(const TransferResult& result) {
  switch (result.code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return !result.requestSent && !AbortRequested();
    default:
      return false;
  }
}

TransferResult PerformOnce(CURL* easy, const TransferRequest& request, bool takeWarm,
                           bool& tookWarm) {
  TransferResult result;
  CurlSlist headers;
  if (!easy || !BuildHeaderList(request.headers, headers)) return result;
  const std::string caFile = ExtraCaFile();
  const ProxyChoice proxy = ChooseProxy(request.url);
  result.viaProxy = !proxy.proxy.empty();
  Receiver receiver(result, easy, request);
  Progress progress;
  Configure(easy, request, proxy, caFile);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Receiver::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &receiver);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receiver::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &progress);
  Held held{easy, request.gate, receiver.cookieSent};
  if (request.gate) {
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Held::OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &held);
  }

  WarmHandover handover(easy, SharedPoolFor(request.cookies), takeWarm && !result.viaProxy);

  CurlMulti multi(curl_multi_init());
  if (multi && curl_multi_add_handle(multi.get(), easy) == CURLM_OK) {
    result.code = Drive(multi.get(), easy, request, receiver, progress);
    curl_multi_remove_handle(multi.get(), easy);
  }
  result.requestSent = RequestWentOut(easy);
  handover.Finished(result.ok());
  tookWarm = handover.tookWarm();
  Unconfigure(easy);
  return result;
}

}  // namespace

CURLSH* SharedPoolFor(CookieStore cookies) {
  return cookies == CookieStore::kProcessJar ? ConnectionPoolWithCookieJar() : ConnectionPool();
}

TransferResult Perform(CURL* easy, const TransferRequest& request) {
  bool tookWarm = false;
  TransferResult result = PerformOnce(easy, request, true, tookWarm);
  if (tookWarm && WarmSocketFailed(result)) result = PerformOnce(easy, request, false, tookWarm);
  return result;
}

Text StatusText(std::string_view headerBlock) {
  const std::string_view line = headerBlock.substr(0, headerBlock.find("\r\n"));
  const std::size_t space = line.find(' ');
  return space == std::string_view::npos ? Text() : Text(line.substr(space + 1));
}

}  // namespace quenlit
