#pragma once
// The radio's parameters under stable lower_snake_case names, for --set, the CSV header, the
// table and JSON: what each one is in the record, its range over every model, which radios have
// it, and the text the main window shows beside a value.
#include <optional>
#include <string>
#include <vector>

#include "RadioConfig.h"

struct Parameter {
  const char* name;
  Field field;
  int lowest, highest;  // over every model; a radio may allow less
  const char* radios;   // which models and families have it
  const char* meaning;  // how the number reads
};

const std::vector<Parameter>& Parameters();
const Parameter* FindParameter(const std::string& name);

// The value the radio confirmed, or nothing when this radio has no such parameter or gave no
// value for it.
std::optional<int> RadioValue(const RadioConfig& c, const Parameter& p);
// The value the next apply pass is to leave in the radio.
int EditedValue(const RadioConfig& c, const Parameter& p);
// Makes `value` the edited value; false when the radio cannot take it (it lacks the parameter,
// or the value is outside what its model allows). Goes through the settings-file loader, so a
// value is taken exactly as Load Settings would take it.
bool SetEditedValue(RadioConfig& c, const Parameter& p, int value);
// After values were loaded: the protocol mode's item text follows its index, as the window's
// list does when an item is chosen.
void FollowProtocolModeItem(RadioConfig& c);

// The text the window shows for a value on this radio ("100mW", "6.25 ms", "BASE"); empty when
// the number says it all.
std::string ValueText(const RadioConfig& c, const Parameter& p, int value);

// "help parameters": one line per parameter with its range and radios.
std::string ParameterHelp();
