// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a radio parameter is, in one table: its stable lower_snake_case name (the command
// line's), where the record holds it, the values the controls of any model hold and which
// radios have it, its place in the settings text, its factory value, its command letters and how
// its value travels on the wire. The record's lookups, the settings file, the factory defaults,
// the read-out, the apply pass and the command line read this table; nothing else lists the
// parameters or their commands.
#include <optional>
#include <string>
#include <vector>

#include "RadioConfig.h"

// How a value reads in a reply and is written as a command's argument.
enum class Coding {
  Hex,       // hexadecimal both ways ("0A")
  Choice,    // read as one of the codes "00" up to the file maximum, written as hexadecimal
  ModeCode,  // the protocol mode's code of the item (ProtocolModeCodes)
  Band,      // the model's band code of the item
  Distance,  // the item's distance from the base in tenths of a mile
  Escape,    // "01" once after reset, "02" unlimited times
  Own,       // read and written by steps of their own: unit type, router, protocol, rate
};

struct Parameter {
  const char* name;
  Field field;
  Setting RadioConfig::*setting;
  // How messages name it ("Hop Duration").
  const char* label;
  // What the controls of any model hold; `fits` narrows that to the radio at hand.
  int lowest, highest;
  bool (*fits)(const RadioConfig& c, int value);
  // The first of its places in the settings text; -1 when settings files do not keep it.
  int filePlace;
  // The largest value a read-out confirms: a file holding more is no settings file.
  int fileMaximum;
  // Its factory value on the radio at hand.
  int (*factory)(const RadioConfig& c);
  const char* radios;   // which models and families have it
  const char* meaning;  // how the number reads
  // Its two command letters: the letters and "?" ask for the value, the letters and the argument
  // write it.
  const char* command;
  Coding coding;
  // Whether the radio at hand is of a model and family that has it (what `radios` says); the
  // read-out asks exactly these radios for it.
  bool (*onRadio)(const RadioConfig& c);
  // Offered on such a radio even when the read-out got no value for it (its control then shows
  // what it held); any other parameter is offered only once read.
  bool offeredUnread;
};

// Every parameter, in the order of `Field` (the order an apply pass writes them).
const std::vector<Parameter>& Parameters();
const Parameter& ParameterOf(Field field);
const Parameter* FindParameter(const std::string& name);
// The query that asks the radio for the parameter ("wn?").
std::string QueryOf(const Parameter& p);

// The value the radio confirmed, or nothing when this radio has no such parameter or gave no
// value for it.
std::optional<int> RadioValue(const RadioConfig& c, const Parameter& p);
// The value the next apply pass is to leave in the radio.
int EditedValue(const RadioConfig& c, const Parameter& p);
// Whether a control of the radio at hand can hold `value`: the radio offers the parameter and
// its model allows the value.
bool Holds(const RadioConfig& c, const Parameter& p, int value);
// Makes `value` the edited value. On family 2 the unit type sets the Standard / Repeater Mode
// buttons with it, as the panels do.
void SetEdited(RadioConfig& c, Field field, int value);
// SetEdited for a value the radio can take, exactly as Load Settings takes one: the radio's own
// value always, another one when a control can hold it. False (nothing changed) otherwise.
bool SetEditedValue(RadioConfig& c, const Parameter& p, int value);

// The text the window shows for a value on this radio ("100mW", "6.25 ms", "BASE"); empty when
// the number says it all.
std::string ValueText(const RadioConfig& c, const Parameter& p, int value);
