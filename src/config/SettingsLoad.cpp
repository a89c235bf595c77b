// SPDX-License-Identifier: Apache-2.0
#include "SettingsLoad.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "ParameterTable.h"
#include "SettingsText.h"

namespace {
using Values = std::array<int, kSettingsTextValues>;

// The places of the values in the text that hold more than one parameter's value or that the
// file's checks look at by themselves.
int placeOf(Field f) { return ParameterOf(f).filePlace; }
const int kBasePanel = placeOf(Field::UnitType), kRemotePanel = kBasePanel + 1;
const int kTransparent = placeOf(Field::SerialProtocol), kModbus = kTransparent + 1,
          kDnp3 = kTransparent + 2;
const int kPointPoint = placeOf(Field::RouterMode), kPointMultiPoint = kPointPoint + 1;
const int kBaudRate = placeOf(Field::BaudRate);

// The parameters held in one place of the text each, in the order of their places.
std::vector<const Parameter*> singlePlaceParameters() {
  std::vector<const Parameter*> rows;
  for (const Parameter& p : Parameters())
    if (p.filePlace >= 0 && p.field != Field::UnitType && p.field != Field::SerialProtocol &&
        p.field != Field::RouterMode && p.field != Field::BaudRate)
      rows.push_back(&p);
  std::sort(rows.begin(), rows.end(),
            [](const Parameter* a, const Parameter* b) { return a->filePlace < b->filePlace; });
  return rows;
}
const std::vector<const Parameter*>& plainRows() {
  static const std::vector<const Parameter*> rows = singlePlaceParameters();
  return rows;
}

int at(const Values& v, int place) { return v[static_cast<std::size_t>(place)]; }
int at(const Values& v, Field f) { return at(v, placeOf(f)); }

bool isNumber(std::string_view field) {
  int v = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  return !field.empty() && ec == std::errc() && end == field.data() + field.size();
}

// 28 comma-ended numbers; the last may lack its comma. A line end after them is what an editor
// leaves and is not part of the text.
bool wellFormed(std::string_view text, bool& lastMissing) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  int fields = 0;
  for (auto comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    if (!isNumber(text.substr(0, comma)) || ++fields > kSettingsTextValues) return false;
    text.remove_prefix(comma + 1);
  }
  lastMissing = fields == kSettingsTextValues - 1;
  if (lastMissing) return isNumber(text);
  return fields == kSettingsTextValues && text.empty();
}

bool within(int v, int lowest, int highest) { return v == -1 || (v >= lowest && v <= highest); }

bool oneOf(int v, std::initializer_list<int> allowed) {
  for (int a : allowed)
    if (v == a) return true;
  return false;
}

// Values that no read-out and no program state can give. Whatever a radio reported is
// plausible: every file the program writes loads back.
bool plausible(const Values& v) {
  for (const Parameter* p : plainRows())
    if (!within(at(v, p->filePlace), 0, p->fileMaximum)) return false;
  if (!oneOf(at(v, kBasePanel), {0, 1, 3}) || !oneOf(at(v, kRemotePanel), {0, 1, 2})) return false;
  if (at(v, kBasePanel) != 0 && at(v, kRemotePanel) != 0) return false;
  // The rate the radio answered at: a saved setup or the port dialog may give any.
  if (at(v, kBaudRate) < 0) return false;
  const bool noProtocol = at(v, kTransparent) == -1;
  int chosen = 0;
  for (int i : {kTransparent, kModbus, kDnp3}) {
    if ((at(v, i) == -1) != noProtocol || !within(at(v, i), 0, 1)) return false;
    chosen += at(v, i) == 1;
  }
  if (chosen > 1) return false;
  return oneOf(at(v, kPointPoint), {0, 1}) && oneOf(at(v, kPointMultiPoint), {0, 1}) &&
         !(at(v, kPointPoint) == 1 && at(v, kPointMultiPoint) == 1);
}

Values valuesOf(std::string text) {
  Values v{};
  for (int& value : v) value = NextConfigValue(text);
  return v;
}

// The family whose radios write such a file, 0 when the values do not tell.
int fileFamily(const Values& v) {
  const bool two = at(v, kBasePanel) == 3 || at(v, kRemotePanel) == 2 ||
                   at(v, Field::AccessMode) != -1 || at(v, Field::RepeaterNetwork) != -1;
  const bool one = at(v, Field::ProtocolMode) != -1 || at(v, Field::RedundantTransmit) != -1;
  return two == one ? 0 : two ? 2 : 1;
}

int unitTypeOf(const Values& v) {
  switch (at(v, kBasePanel)) {
    case 1: return kBase;
    case 3: return kRoot;
  }
  switch (at(v, kRemotePanel)) {
    case 1: return kRemote;
    case 2: return kRepeater;
  }
  return -1;
}

class Loader {
 public:
  Loader(RadioConfig& c, const Values& v, const Values& own) : c_(c), v_(v), own_(own) {}

  std::vector<std::string> run() {
    unitType();
    routerMode();
    serialProtocol();
    baudRate();
    for (const Parameter* p : plainRows()) plain(*p);
    return skipped_;
  }

 private:
  // Named only when the file asks for something other than what the radio already has.
  void skip(std::initializer_list<int> places, const char* name) {
    for (int i : places)
      if (at(v_, i) != at(own_, i)) {
        skipped_.push_back(name);
        return;
      }
  }

  void unitType() {
    const int type = unitTypeOf(v_);
    if (type < 0) return;
    const Parameter& p = ParameterOf(Field::UnitType);
    if (!Holds(c_, p, type)) return skip({kBasePanel, kRemotePanel}, p.label);
    // On family 2 the Standard / Repeater Mode buttons are part of the unit type.
    SetEdited(c_, Field::UnitType, type);
  }

  // Family 1 only: the same two flags mean Standard / Repeater Mode on family 2.
  void routerMode() {
    if (at(v_, kPointPoint) == 0 && at(v_, kPointMultiPoint) == 0) return;
    const int family = fileFamily(v_);
    const char* label = ParameterOf(Field::RouterMode).label;
    if (c_.RadioFamily == 2) {
      if (family == 1) skip({kPointPoint, kPointMultiPoint}, label);
      return;
    }
    if (family == 2 || !Offered(c_, Field::RouterMode))
      return skip({kPointPoint, kPointMultiPoint}, label);
    SetEdited(c_, Field::RouterMode, at(v_, kPointPoint) != 0 ? 1 : 0);
  }

  void serialProtocol() {
    if (at(v_, kTransparent) == -1) return;
    if (!c_.protocolSupported())
      return skip({kTransparent, kModbus, kDnp3}, ParameterOf(Field::SerialProtocol).label);
    // The button whose flag is set; none when the file sets none.
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
      if (at(v_, kTransparent + i) == 1) chosen = i;
    SetEdited(c_, Field::SerialProtocol, chosen);
  }

  void baudRate() {
    const int rate = at(v_, kBaudRate);
    if (rate == 0) return;
    const Parameter& p = ParameterOf(Field::BaudRate);
    if (rate != at(own_, kBaudRate) && !Holds(c_, p, rate)) return skip({kBaudRate}, p.label);
    SetEdited(c_, Field::BaudRate, rate);
  }

  // The radio's own value always goes back, even one its controls cannot choose: a file saved
  // from this radio loads back with nothing changed. Another value needs a control to hold it.
  void plain(const Parameter& p) {
    const int value = at(v_, p.filePlace);
    if (value == -1) return;
    if (value != at(own_, p.filePlace) && !Holds(c_, p, value)) return skip({p.filePlace}, p.label);
    SetEdited(c_, p.field, value);
  }

  RadioConfig& c_;
  const Values& v_;
  const Values& own_;
  std::vector<std::string> skipped_;
};
}  // namespace

SettingsLoad LoadSettingsText(RadioConfig& c, std::string_view text) {
  bool lastMissing = false;
  if (!wellFormed(text, lastMissing)) return {};
  const Values values = valuesOf(std::string(text));
  if (!plausible(values)) return {};
  Values own = valuesOf(ConfigSnapshot(c));
  // A value the file does not hold is not named as left out.
  const auto last = static_cast<std::size_t>(kSettingsTextValues - 1);
  if (lastMissing) own[last] = values[last];
  return {true, Loader(c, values, own).run()};
}
