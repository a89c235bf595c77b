// SPDX-License-Identifier: Apache-2.0
#pragma once
// Each parameter control carries the radio's confirmed value for its parameter beside what it
// shows, so the two always travel together. Where the value sits:
// - combo boxes: the confirmed item index; track bars and up-downs: the confirmed position;
// - BaudrateComboBox2: the confirmed rate in bit/s;
// - PPRadioButton / PMRadioButton: one flag each (1 on the button matching the radio);
// - TransparentRadioButton / ModbusRadioButton / DNP3RadioButton: one flag each, -1 on all
//   three when the radio has no protocol command;
// - BasePanel: the confirmed UnitType (0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT);
// - DefaultButton: DefaultsPending (1 while factory values wait to be applied).
#include <QObject>
#include <QVariant>
#include <climits>

inline int Confirmed(const QObject* control) { return control->property("confirmed").toInt(); }
inline void SetConfirmed(QObject* control, int value) { control->setProperty("confirmed", value); }

// What ShowConfig last put on a parameter control (its item index or position), so that a value
// the control cannot show is told from one the user set: until the control moves away from
// what was displayed, the record keeps the radio's value.
inline int Displayed(const QObject* control) {
  const QVariant shown = control->property("displayed");
  return shown.isValid() ? shown.toInt() : INT_MIN;
}
inline void SetDisplayed(QObject* control, int value) { control->setProperty("displayed", value); }
