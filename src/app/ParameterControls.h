// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's controls for each parameter of the table. Showing the record, taking the
// user's edits back and marking changes walk the parameter table and look their controls up
// here, so a parameter is bound in one row.
#include <utility>
#include <vector>

#include "RadioConfig.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;
namespace Ui {
class TForm1;
}

struct ParameterControls {
  enum class Kind {
    Panels,    // the BASE and REMOTE panels with the router buttons (the unit type)
    Buttons,   // one radio button per value
    RateList,  // a combo box of rates, the value its text
    Items,     // a combo box, the value its item index
    Number,    // an up-down with the edit that shows its number
    Bar,       // a track bar
  };
  Kind kind;
  QComboBox* box = nullptr;
  QSlider* bar = nullptr;
  QSpinBox* upDown = nullptr;
  QLineEdit* edit = nullptr;
  std::vector<std::pair<QRadioButton*, int>> buttons = {};
  // Marked red when the parameter is changed, beside its bold label (not for panels and
  // buttons, which are marked themselves).
  QWidget* marked = nullptr;
  QLabel* label = nullptr;
};

ParameterControls ControlsOf(const Ui::TForm1& u, Field field);
