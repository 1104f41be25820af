// Link pages of any content: no crash, no hang, and a target only within its
// bounds and free of control bytes.

#include "fuzz_check.h"
#include "query/link_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  const Text target = LinkTargetFromBody({reinterpret_cast<const char*>(data), size});
  Check(target.size() <= kMaxLinkTarget);
  for (unsigned char c : target) Check(c >= 0x20 && c != 0x7F);
  return 0;
}
