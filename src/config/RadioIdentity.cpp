// SPDX-License-Identifier: Apache-2.0
#include "RadioIdentity.h"

#include "TranslatableText.h"

// Only codes 2 to 6 are listed; 0, 1 and any other code give model 6310, family 1. The 420 and
// 6350 each appear under two codes that differ only in family, and every list below is chosen by
// model alone.
RadioIdentity IdentityFromModelCode(int code) {
  switch (code) {
    case 2: return {6311, 1};
    case 3: return {420, 2};
    case 4: return {6350, 2};
    case 5: return {420, 1};
    case 6: return {6350, 1};
    default: return {6310, 1};
  }
}

// Only the 420 and 6350 have lists of their own; every other model, 6311 and unknown ones
// included, gets the five-item list at the end.
std::vector<std::string> FrequencyItems(int model) {
  if (model == 420)
    return {QT_TRANSLATE_NOOP("Messages", "Operate Radio in Entire band (902-926MHz)"),
            QT_TRANSLATE_NOOP("Messages", "Operate Radio in Sub-band (902-924MHz)")};
  if (model == 6350)
    return {QT_TRANSLATE_NOOP("Messages", "Operate Radio in Entire band"),
            QT_TRANSLATE_NOOP("Messages", "Avoids bands 1 & 2 for 802.11b"),
            QT_TRANSLATE_NOOP("Messages", "Avoids bands 3 & 4 for 802.11b"),
            QT_TRANSLATE_NOOP("Messages", "Avoids bands 5 & 6 for 802.11b"),
            QT_TRANSLATE_NOOP("Messages", "Avoids bands 7 & 8 for 802.11b"),
            QT_TRANSLATE_NOOP("Messages", "Avoids bands 9 & 10 for 802.11b"),
            QT_TRANSLATE_NOOP("Messages", "Avoids bands 11 & 12 for 802.11b"),
            QT_TRANSLATE_NOOP("Messages", "Operate Radio in French band")};
  return {QT_TRANSLATE_NOOP("Messages", "Operate Radio in Entire band"),
          QT_TRANSLATE_NOOP("Messages", "Operate Radio in 802.11b Channel 1 band"),
          QT_TRANSLATE_NOOP("Messages", "Operate Radio in 802.11b Channel 6 band"),
          QT_TRANSLATE_NOOP("Messages", "Operate Radio in 802.11b Channel 11 band"),
          QT_TRANSLATE_NOOP("Messages", "Operate Radio in French band")};
}

std::vector<std::string> SerialFormatTexts(bool withProtocol) {
  std::vector<std::string> texts{"8-N-1", "8-O-1", "8-E-1", "7-N-2", "7-E-2", "7-O-2"};
  // The protocol items go after the six base ones, so those six keep the same positions either
  // way, and the list grows from 6 to 9.
  if (withProtocol) texts.insert(texts.end(), {"7-N-1", "7-E-1", "7-O-1"});
  return texts;
}

const std::vector<int>& ListedRates() {
  // A function-local static is built once, on the first call, and lives as long as the program
  // does, so the returned reference stays valid.
  static const std::vector<int> rates{1200,  2400,  4800,  9600,  14400,
                                      19200, 28800, 38400, 57600, 115200};
  return rates;
}

const std::vector<std::string>& ProtocolModeCodes() {
  static const std::vector<std::string> codes{"00", "01", "02", "04", "09",
                                              "0A", "0C", "11", "12", "14"};
  return codes;
}

std::vector<std::string> PowerItems(int model) {
  if (model == 420) return {"10mW", "100mW", "500mW"};
  if (model == 6350) return {"10mW", "100mW", "250mW"};
  return {"10mW", "100mW"};
}

// These helpers test only for 420 and 6350 (or 6310 alone); any other model gets the 6310 values.
// For example, 100 hop-duration steps on a 6310 give 100 × 0.0694444 ≈ 6.94 ms.
int NetworkNumberCount(int model) { return model == 420 || model == 6350 ? 32 : 63; }
double HopDurationFactor(int model) { return model == 420 ? 0.185185185 : 0.0694444; }
int HopDurationMinimum(int model) { return model == 420 || model == 6350 ? 54 : 30; }
int BaseSlotMaximum(int model) { return model == 420 || model == 6350 ? 47 : 52; }
bool HasRange(int model) { return model == 6310; }
