// SPDX-License-Identifier: Apache-2.0
// init.ini is a hand-editable file: GetValue, SetValue and the preferences parser must take any
// bytes, and SetValue must change nothing but the value it sets.
// Input: one byte n, n bytes of key, one byte m, m bytes of value, the rest is the file text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Preferences.h"

namespace {
std::string_view take(std::string_view& input, size_t n) {
  n = std::min(n, input.size());
  std::string_view part = input.substr(0, n);
  input.remove_prefix(n);
  return part;
}

std::string_view takeCounted(std::string_view& input) {
  if (input.empty()) return {};
  const auto n = static_cast<unsigned char>(input.front()) % 32;
  input.remove_prefix(1);
  return take(input, n);
}

bool hasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void check(bool ok) {
  if (!ok) std::abort();
}

void checkGetValue(std::string_view text, std::string_view key) {
  std::optional<std::string> value = GetValue(text, key);
  check(value.has_value() == (text.find(key) != std::string_view::npos));
  if (value) check(!hasLineEnd(*value));
}

void checkSetValue(std::string_view text, std::string_view key, std::string_view value) {
  const std::string changed = SetValue(text, key, value);
  const auto at = text.find(key);
  if (at == std::string_view::npos) {
    check(changed.compare(0, text.size(), text) == 0);  // appended, nothing else touched
  } else {
    const auto start = at + key.size();
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    check(changed.size() == text.size() - (end - start) + value.size());
    check(changed.compare(0, start, text.substr(0, start)) == 0);
    check(changed.compare(start, value.size(), value) == 0);
    check(changed.compare(start + value.size(), std::string::npos, text.substr(end)) == 0);
  }
  if (!hasLineEnd(key) && !hasLineEnd(value)) check(GetValue(changed, key) == std::string(value));
}

void checkParse(std::string_view text) {
  ParsedPreferences parsed = ParsePreferences(text);
  const Preferences& p = parsed.prefs;
  check(!(p.IORadio && p.SEM));
  if (p.IORadio || p.SEM) check(p.RFToolsOnly != 0);
  (void)WithThresholds(text, parsed.thresholds);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view key = takeCounted(input);
  const std::string_view value = takeCounted(input);
  const std::string_view text = input;
  checkGetValue(text, key);
  checkSetValue(text, key, value);
  checkParse(text);
  return 0;
}
