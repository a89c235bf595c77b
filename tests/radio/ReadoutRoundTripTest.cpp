// SPDX-License-Identifier: Apache-2.0
// Every value the read-out can confirm survives a settings file: the text Save Settings writes
// (and the start-up snapshot Recover loads) loads back onto the radio it came from with
// nothing changed and nothing named as left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "ParameterReadout.h"
#include "SettingsLoad.h"
#include "SettingsText.h"

namespace {
// A radio that answers each query from its table.
struct ScriptedRadio {
  std::map<std::string, std::string> replies = {
      {"zi?", "QL"}, {"wa?", "00"}, {"sp?", "00"}, {"wb?", "00"}, {"ww?", "00"}, {"wd?", "30"},
      {"wu?", "01"}, {"wl?", "00"}, {"wn?", "05"}, {"wo?", "01"}, {"wp?", "01"}, {"wg?", "00"},
      {"dx?", "00"}, {"pe?", "00"}, {"ph?", "5A"}, {"pn?", "04"}, {"pl?", "20"}, {"pk?", "01"},
      {"pr?", "03"}, {"pt?", "00"}, {"pw?", "08"}, {"px?", "00"}, {"zb?", "01"}, {"zc?", "01"},
      {"zh?", "00"}, {"zm?", "12"}, {"zl?", "34"}, {"qp?", "00"}, {"qs?", "00"},
  };

  ReadoutLink link() {
    ReadoutLink l;
    l.send = [this](const std::string& query) { return replies.at(query); };
    l.writeRaw = [](const std::string&) {};
    l.restoreRaw = [](const std::string&) {};
    l.pause = [](int) {};
    l.setRts = [](bool) {};
    l.cts = [] { return std::optional<bool>(); };
    l.useFormat = [](const SerialFormat&) {};
    l.log = [](const std::string&) {};
    l.step = [] {};
    l.cancelled = [] { return false; };
    return l;
  }
};

std::string hex2(int v) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", v);
  return text;
}

// The radio read, and the settings text of what it reported loaded back onto it.
void expectRoundTrip(ScriptedRadio& radio, int rate, const std::string& what) {
  RadioConfig c;
  ReadParameters(c, ReadoutInputs{rate, false}, radio.link());
  const std::string text = ConfigSnapshot(c);
  const SettingsLoad load = LoadSettingsText(c, text);
  ASSERT_TRUE(load.loaded) << what << ": " << text;
  EXPECT_TRUE(load.skipped.empty()) << what << ": " << load.skipped.front();
  EXPECT_FALSE(AnyChanged(c)) << what << ": " << text;
  EXPECT_EQ(ConfigSnapshot(c), text) << what;
}
}  // namespace

TEST(ReadoutRoundTrip, EveryReplyOfEveryQueryOnEveryModelLoadsBack) {
  // Every two-digit reply, longer hexadecimal numbers the read-out takes too, and "Error".
  std::vector<std::string> replies;
  for (int v = 0; v <= 0xFF; ++v) replies.push_back(hex2(v));
  for (const char* more : {"100", "1FF", "FFFF", "7FFFFFFF", "Error"}) replies.push_back(more);

  const ScriptedRadio plain;
  for (int modelCode : {0, 2, 3, 4, 5, 6}) {
    for (const auto& [query, usual] : plain.replies) {
      ScriptedRadio radio;
      radio.replies["zn?"] = hex2(modelCode);
      for (const std::string& reply : replies) {
        radio.replies[query] = reply;
        expectRoundTrip(radio, 9600,
                        "model code " + std::to_string(modelCode) + ", " + query + " " + reply);
        if (HasFailure()) return;
      }
    }
  }
}

TEST(ReadoutRoundTrip, EveryRateTheRadioMayAnswerAtLoadsBack) {
  // The scan's list, and the rates a saved setup or the port dialog may hold besides.
  for (int rate : {1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200, 300, 600,
                   76800, 230400}) {
    for (int modelCode : {0, 3, 5}) {
      ScriptedRadio radio;
      radio.replies["zn?"] = hex2(modelCode);
      for (const char* protocol : {"00", "Error"}) {
        radio.replies["qp?"] = protocol;
        expectRoundTrip(radio, rate,
                        std::to_string(rate) + " on model code " + std::to_string(modelCode));
      }
    }
  }
}
