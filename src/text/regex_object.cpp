#include "text/regex_object.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "text/cp936_to_utf8.h"
#include "text/encoding.h"
#include "text/pcre2_handles.h"
#include "text/regex_subject.h"
#include "text/utf8_offset_map.h"

namespace quenlit {
namespace {

// "#引号" in code page 936.
constexpr std::string_view kQuoteMarker = "#\xD2\xFD\xBA\xC5";

constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();

// The work a scan may do, in the engine's match-limit steps: per match call
// (about 0.2 s with the JIT), and for the whole scan in proportion to the
// subject, with one call's limit as the floor. A hostile pattern or page fails
// the Create instead of hanging the caller, the same way on any machine and
// under any load. The stages' patterns take under a thousand steps per match,
// on pages of any size.
constexpr std::uint64_t kCallLimitJit = 100'000'000;
constexpr std::uint64_t kCallLimitInterpreter = 10'000'000;
constexpr std::uint64_t kScanStepsPerByte = 64;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;
// The engine reports no steps used, only a limit hit: each call is tried under
// a small limit first and again under one kLimitGrowth times larger, and every
// try is charged its whole limit. A call that needs n steps is charged under
// about 5n (plus kFirstTryLimit) and costs at most about 2.3 times its work.
constexpr std::uint64_t kFirstTryLimit = 1024;
constexpr std::uint64_t kLimitGrowth = 4;

// The dialect: "." never matches a line feed and no option ever changes that;
// "$" without multiline only at the very end; \u and \xhh, "[]" and "[^]"; a
// back reference to a group that took no part matches empty text, so an
// optional group named later does not fail the whole pattern; \C is refused
// because it could split a character.
std::uint32_t CompileOptions(bool caseSensitive, bool multiline) {
  std::uint32_t options = PCRE2_UTF | PCRE2_NO_UTF_CHECK | PCRE2_ALT_BSUX |
                          PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                          PCRE2_NEVER_BACKSLASH_C;
  if (!caseSensitive) options |= PCRE2_CASELESS;
  options |= multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
  return options;
}

Pcre2Code Compile(std::string_view pattern, bool caseSensitive, bool multiline) {
  Pcre2CompileContext context(pcre2_compile_context_create(nullptr));
  if (!context) return nullptr;
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  // Always valid UTF-8; a byte that is no character matches one in the subject.
  std::string utf8;
  AppendCp936AsUtf8(pattern, utf8, NoCp936Sink{});
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  Pcre2Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(),
                               CompileOptions(caseSensitive, multiline), &error, &errorOffset,
                               context.get()));
  // Without the JIT (e.g. an unsupported processor) the interpreter runs instead.
  if (code) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  return code;
}

// Length of the UTF-8 character that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

struct RegexObject::State {
  std::shared_ptr<const RegexSubject::Prepared> prepared;
  std::string_view subject;  // prepared->text, or `groupTexts` when it is not kept
  Text groupTexts;           // the groups' texts, converted, when the text is not kept
  bool ok = false;
  int groups = 0;  // capturing groups of the pattern
  // Per match, (groups + 1) start/end pairs of byte offsets in `subject`; kUnset
  // for a group that took no part.
  std::vector<std::uint32_t> offsets;

  int MatchCount() const {
    return ok ? static_cast<int>(offsets.size() / (2 * static_cast<std::size_t>(groups + 1))) : 0;
  }
  // Offsets of group `group` (0 = whole match) of match `match` (both 0-based,
  // in range).
  const std::uint32_t* Pair(int match, int group) const {
    return &offsets[(static_cast<std::size_t>(match) * (groups + 1) + group) * 2];
  }
  std::string_view Group(int match, int group) const {
    const std::uint32_t* pair = Pair(match, group);
    if (pair[0] == kUnset || pair[1] < pair[0]) return {};
    return subject.substr(pair[0], pair[1] - pair[0]);
  }
  bool Run(const pcre2_code* code, bool global);
};

namespace {

// The calling thread's JIT stack, made on first use and kept to the thread's
// end: making one maps memory, and unmapping it costs as much as a scan.
pcre2_jit_stack* ThreadJitStack() {
  thread_local const Pcre2JitStack stack(pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr));
  return stack.get();
}

}  // namespace

// Finds the matches of `code` in `subject` and stores their offsets.
bool RegexObject::State::Run(const pcre2_code* code, bool global) {
  if (!prepared->ok) return false;
  const std::string_view utf8 = prepared->engineText();
  const Utf8OffsetMap& map = prepared->map;
  Pcre2MatchData data(pcre2_match_data_create_from_pattern(code, nullptr));
  Pcre2MatchContext context(pcre2_match_context_create(nullptr));
  pcre2_jit_stack* const stack = ThreadJitStack();
  if (!data || !context || !stack) return false;
  std::size_t jitSize = 0;
  pcre2_pattern_info(code, PCRE2_INFO_JITSIZE, &jitSize);
  const std::uint64_t callLimit = jitSize > 0 ? kCallLimitJit : kCallLimitInterpreter;
  std::uint64_t budget = std::max(callLimit, kScanStepsPerByte * utf8.size());
  pcre2_set_depth_limit(context.get(), kDepthLimit);
  pcre2_set_heap_limit(context.get(), kHeapLimitKib);
  pcre2_jit_stack_assign(context.get(), nullptr, stack);

  const auto* text = reinterpret_cast<PCRE2_SPTR>(utf8.data());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  // The copy is valid UTF-8 by construction (ASCII copied, every other character
  // encoded from a BMP scalar value), so no call checks it: the engine's check
  // reads the whole subject each time, and even once it costs as much as a scan.
  constexpr std::uint32_t options = PCRE2_NO_UTF_CHECK;
  // One match call from `start` within the budget: its result code, or
  // PCRE2_ERROR_MATCHLIMIT once the budget or the call limit is spent.
  const auto match = [&](std::size_t start) {
    for (std::uint64_t limit = kFirstTryLimit;; limit *= kLimitGrowth) {
      if (budget == 0) return PCRE2_ERROR_MATCHLIMIT;
      limit = std::min({limit, callLimit, budget});
      budget -= limit;
      pcre2_set_match_limit(context.get(), static_cast<std::uint32_t>(limit));
      const int rc =
          pcre2_match(code, text, utf8.size(), start, options, data.get(), context.get());
      if (rc != PCRE2_ERROR_MATCHLIMIT || limit == callLimit) return rc;
    }
  };
  std::vector<std::uint32_t> utf8Offsets;
  for (std::size_t start = 0; start <= utf8.size();) {
    const int rc = match(start);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) return false;  // a limit was hit, or the engine failed
    for (int k = 0; k <= groups; ++k) {
      const bool set = k < rc && ovector[2 * k] != PCRE2_UNSET;
      utf8Offsets.push_back(set ? static_cast<std::uint32_t>(ovector[2 * k]) : kUnset);
      utf8Offsets.push_back(set ? static_cast<std::uint32_t>(ovector[2 * k + 1]) : kUnset);
    }
    if (!global) break;
    // An empty match moves the next search on by one whole character: from the
    // same place it would be found again without end, and one byte on could
    // split a character.
    start = ovector[1] > ovector[0]    ? ovector[1]
            : ovector[1] < utf8.size() ? ovector[1] + Utf8Length(utf8[ovector[1]])
                                       : utf8.size() + 1;
  }
  offsets = std::move(utf8Offsets);
  if (!prepared->textKept) {
    // Each group's text in code page 936, one after the other; the offsets
    // then lead into these instead of into a text of the whole page.
    for (std::size_t k = 0; k + 1 < offsets.size(); k += 2) {
      if (offsets[k] == kUnset || offsets[k + 1] < offsets[k]) continue;
      const Text converted =
          Utf8ToAnsi(std::string_view(utf8).substr(offsets[k], offsets[k + 1] - offsets[k]));
      if (groupTexts.size() + converted.size() >= kUnset) return false;
      offsets[k] = static_cast<std::uint32_t>(groupTexts.size());
      groupTexts += converted;
      offsets[k + 1] = static_cast<std::uint32_t>(groupTexts.size());
    }
    subject = groupTexts;
    return true;
  }
  for (std::uint32_t& offset : offsets) {
    if (offset != kUnset) offset = static_cast<std::uint32_t>(map.OriginalOffset(subject, offset));
  }
  return true;
}

RegexObject::RegexObject() = default;
RegexObject::~RegexObject() = default;
RegexObject::RegexObject(const RegexObject&) = default;
RegexObject& RegexObject::operator=(const RegexObject&) = default;
RegexObject::RegexObject(RegexObject&&) noexcept = default;
RegexObject& RegexObject::operator=(RegexObject&&) noexcept = default;

bool RegexObject::Create(std::string_view pattern, std::string_view subject, RegexOptions options) {
  return Create(pattern, RegexSubject(subject), options);
}

bool RegexObject::Create(std::string_view pattern, const RegexSubject& subject,
                         RegexOptions options) {
  // A new state rather than an update: copies made earlier keep what they share.
  auto state = std::make_shared<State>();
  state->prepared = subject.prepared();
  state->subject = state->prepared->text;
  const Text compiled =
      options.quoteMarker ? ReplaceAll(pattern, kQuoteMarker, "\"") : Text(pattern);
  if (const Pcre2Code code = Compile(compiled, options.caseSensitive, options.multiline)) {
    std::uint32_t captures = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    state->groups = static_cast<int>(captures);
    state->ok = state->Run(code.get(), options.global);
  }
  if (!state->ok) state->offsets.clear();
  state_ = std::move(state);
  return state_->ok;
}

int RegexObject::MatchCount() const {
  return state_ ? state_->MatchCount() : 0;
}

std::string_view RegexObject::SubMatchView(int matchIndex, int subIndex) const {
  if (matchIndex < 1 || matchIndex > MatchCount() || subIndex < 1 || subIndex > state_->groups) {
    return {};
  }
  return state_->Group(matchIndex - 1, subIndex);
}

int RegexObject::GroupCount() const {
  return state_ ? state_->groups : 0;
}

}  // namespace quenlit
