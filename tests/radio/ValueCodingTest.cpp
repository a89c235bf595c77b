// SPDX-License-Identifier: Apache-2.0
// The parameter table's codings: what the apply pass writes for a value is what the read-out
// takes back as that value, on every model, for every value a control can hold.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ParameterTable.h"
#include "RadioIdentity.h"
#include "ValueCoding.h"

TEST(ValueCoding, EveryWrittenValueReadsBackOnEveryModel) {
  for (int code = 0; code <= 6; ++code) {
    const RadioIdentity id = IdentityFromModelCode(code);
    RadioConfig c;
    c.RadioModel = id.model;
    c.RadioFamily = id.family;
    c.identityRead = true;
    for (const Parameter& p : Parameters()) {
      if (p.coding == Coding::Own) continue;
      for (int v = p.lowest; v <= p.highest; ++v) {
        if (!p.fits(c, v)) continue;
        const std::optional<std::string> arg = EncodeValue(c, p, v);
        // The 6350's French band has no band code to write.
        const bool unwritable = p.field == Field::Frequency && id.model == 6350 && v == 7;
        ASSERT_EQ(arg.has_value(), !unwritable) << p.name << " " << v << " on the " << id.model;
        if (unwritable) continue;
        EXPECT_EQ(DecodeValue(c, p, *arg), v)
            << p.name << " written as " << *arg << " on the " << id.model;
      }
    }
  }
}

TEST(ValueCoding, RepliesNoValueNamesLeaveTheParameterAlone) {
  RadioConfig c;
  struct Row {
    Field field;
    const char* reply;
  } rows[] = {
      {Field::NetworkNumber, "zz"}, {Field::Banner, "02"},     {Field::Power, "04"},
      {Field::EscapeSeq, "00"},     {Field::Range, "F1"},      {Field::ProtocolMode, "03"},
      {Field::Frequency, "08"},     {Field::RoamingMode, "1"},
  };
  for (const Row& r : rows)
    EXPECT_FALSE(DecodeValue(c, ParameterOf(r.field), r.reply))
        << ParameterOf(r.field).name << " " << r.reply;
}

TEST(ValueCoding, EachParameterHasCommandLettersOfItsOwn) {
  std::set<std::string> seen;
  for (const Parameter& p : Parameters()) {
    EXPECT_EQ(std::string(p.command).size(), 2u) << p.name;
    EXPECT_TRUE(seen.insert(p.command).second) << p.name << " shares " << p.command;
  }
}
