// SPDX-License-Identifier: Apache-2.0
// qlwizard.dat is read from disk at every start: any bytes must decode without reading past
// the end, and whatever decodes whole must encode back to the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "SavedSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const DecodedSetup d = DecodeSavedSetup(bytes);
  if (d.state == SetupDecode::Ok || d.state == SetupDecode::BadPort) {
    const std::string again = EncodeSavedSetup(d.setup);
    if (bytes.substr(0, again.size()) != again) std::abort();
  }
  return 0;
}
