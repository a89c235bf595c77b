// SPDX-License-Identifier: Apache-2.0
// Display rules of the parameter pages: unit-type presentation, protocol and mode handlers,
// and ChangeDisplay, which marks every parameter whose edited value differs from its confirmed one.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "ConfirmedValue.h"
#include "Main.h"
#include "ParameterControls.h"
#include "ParameterTable.h"
#include "RadioIdentity.h"
#include "Translations.h"
#include "UnitTypeDisplay.h"
#include "ui_Main.h"

namespace {
// Registered under the "TForm1" context so that each TForm1::tr lookup of this text finds its
// translation. The constant keeps the source text, and it is translated at every use.
constexpr const char* kErrorReadingValue = QT_TRANSLATE_NOOP("TForm1", "Error Reading Value");

// Runs an action on a left click (press and release inside the widget), as a panel's click does.
class ClickFilter : public QObject {
 public:
  // The filter is parented to the panel it watches, so it is destroyed along with that panel.
  ClickFilter(QObject* parent, std::function<void()> action)
      : QObject(parent), action_(std::move(action)) {}

 protected:
  // Only the release is checked, and it counts only while the pointer is still inside the widget's
  // rect. Dragging off the panel before letting go therefore does nothing.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // It is installed only on BasePanel and RemotePanel, which are QLabels, so the watched
      // object is always a widget here.
      auto* widget = static_cast<QWidget*>(watched);
      if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
        action_();
    }
    // False lets the label go on handling the event itself.
    return false;
  }

 private:
  std::function<void()> action_;
};

// The selected side is stored only as the panel's frame shadow: sunken means selected. There is no
// separate flag, so Lower and Raise are what change the selection.
bool IsLowered(const QLabel* panel) { return panel->frameShadow() == QFrame::Sunken; }
void Lower(QLabel* panel) { panel->setFrameShadow(QFrame::Sunken); }
void Raise(QLabel* panel) { panel->setFrameShadow(QFrame::Raised); }

// Red text for a changed value, the inherited window-text colour otherwise.
void MarkText(QWidget* widget, bool changed) {
  // An empty QPalette sets no roles, so the widget falls back to its inherited colours. This
  // undoes all three roles set below in one step.
  if (!changed) {
    widget->setPalette(QPalette());
    return;
  }
  QPalette palette = widget->palette();
  // All three roles are set because labels draw with WindowText, edits and combo boxes with Text,
  // and radio buttons with ButtonText.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, QColor(255, 0, 0));
  widget->setPalette(palette);
}

// Bold as well, so a change does not rest on colour alone.
void MarkBold(QWidget* widget, bool changed) {
  QFont font = widget->font();
  // When the boldness is already right, setFont is not called, so repeated marking does not reset
  // the font each time.
  if (font.bold() == changed) return;
  font.setBold(changed);
  widget->setFont(font);
}

// Used for panels and radio buttons, whose own text names the value, so they take both red and
// bold.
void MarkOwn(QWidget* control, bool changed) {
  MarkText(control, changed);
  MarkBold(control, changed);
}

// The value control only turns red. Its label carries both red and bold.
void MarkWithLabel(QWidget* control, QLabel* label, bool changed) {
  MarkText(control, changed);
  MarkOwn(label, changed);
}

// The combo boxes of the parameter table's controls.
std::vector<QComboBox*> ParameterCombos(const Ui::TForm1& u) {
  // Only Items and RateList entries have a box, so BaudrateComboBox2 is included. Panels, Buttons,
  // Number and Bar entries have a null box and are skipped.
  std::vector<QComboBox*> combos;
  for (const Parameter& p : Parameters())
    if (QComboBox* box = ControlsOf(u, p.field).box) combos.push_back(box);
  return combos;
}

// Before any read-out every control says it holds no value, and the parameters a radio may
// lack start as unknown.
void ShowStartState(Ui::TForm1& u) {
  for (QComboBox* combo : ParameterCombos(u)) {
    // The placeholder is drawn only while the index is -1. A combo that already holds an item with
    // this text keeps its current index.
    combo->setPlaceholderText(TForm1::tr(kErrorReadingValue));
    if (combo->findText(TForm1::tr(kErrorReadingValue)) < 0) combo->setCurrentIndex(-1);
  }
  for (const Parameter& p : Parameters()) {
    const ParameterControls k = ControlsOf(u, p.field);
    // Bar edits show the error text and number edits show "0". Combos were handled above, and
    // panels and buttons are left alone here.
    if (k.kind == ParameterControls::Kind::Bar) k.edit->setText(TForm1::tr(kErrorReadingValue));
    if (k.kind == ParameterControls::Kind::Number) k.edit->setText("0");
  }
  for (QLabel* panel : {u.BasePanel, u.RemotePanel}) {
    panel->setText(TForm1::tr("Error"));
    // Raising both panels leaves neither side selected until a unit type is shown.
    Raise(panel);
  }
  u.StaticTextRemote->setText(TForm1::tr("ERROR"));
  u.StaticTextCommPort->setText(TForm1::tr("UNKNOWN"));
  // The read-out replaces these -1 values only when the radio answers the matching query.
  for (QObject* control : std::initializer_list<QObject*>{
           u.TransparentRadioButton, u.ModbusRadioButton, u.DNP3RadioButton,
           u.SerialPortSettingsComboBox, u.FrequencyComboBox, u.RangeComboBox})
    SetConfirmed(control, -1);
}

// The three maximum-packet widgets are always shown or hidden together. The display handlers show
// them only for family 2 on the remote side with access mode item 0 or 1.
void SetMaximumPacketShown(Ui::TForm1& u, bool shown) {
  u.MaximumPacketEdit->setVisible(shown);
  u.MaximumPacketLabel->setVisible(shown);
  u.MaximumPacketUpDown->setVisible(shown);
}

void SetBaseDcdShown(Ui::TForm1& u, bool shown) {
  u.BaseDCDComboBox->setVisible(shown);
  u.BaseDCDLabel->setVisible(shown);
}

// The unit type passes through UnitTypeTitle and is then translated. Callers here pass kBase,
// kRemote, kRoot or kRepeater.
void SetTitle(Ui::TForm1& u, int unitType) {
  u.StaticText8->setText(TranslatedMessage(QString::fromStdString(UnitTypeTitle(unitType))));
}

void SetPanelCaptions(Ui::TForm1& u, bool repeaterMode) {
  u.BasePanel->setText(repeaterMode ? TForm1::tr("ROOT") : TForm1::tr("BASE"));
  u.RemotePanel->setText(repeaterMode ? TForm1::tr("REPEATER") : TForm1::tr("REMOTE"));
}

// Clears the text highlight a choice leaves in an editable combo; our combos are not
// editable, so there is nothing to clear in them.
void ClearComboHighlights(const Ui::TForm1& u) {
  for (QComboBox* combo : ParameterCombos(u)) {
    if (QLineEdit* edit = combo->lineEdit()) {
      edit->deselect();
      edit->setCursorPosition(edit->text().size());
    }
  }
}
}  // namespace

// This ends with ShowStartState, so it has to run once the ui is set up and before any read-out
// fills the controls.
void TForm1::connectDisplayHandlers() {
  Ui::TForm1& u = *ui;
  u.BasePanel->installEventFilter(new ClickFilter(u.BasePanel, [this] { ChangeBasePanel(); }));
  u.RemotePanel->installEventFilter(
      new ClickFilter(u.RemotePanel, [this] { ChangeRemotePanel(); }));
  for (QRadioButton* button : {u.PPRadioButton, u.PMRadioButton})
    connect(button, &QAbstractButton::clicked, this, [this] { ChangeRouterMode(); });
  for (QRadioButton* button : {u.TransparentRadioButton, u.ModbusRadioButton, u.DNP3RadioButton})
    connect(button, &QAbstractButton::clicked, this, [this] { ChangeTransparent(); });
  // Combo handlers follow the user's choice only; whoever sets a combo in code (read-out,
  // settings file, defaults) runs ChangeDisplay itself when done.
  connect(u.ProtocolModeComboBox, &QComboBox::activated, this, [this] { ChangeProtocolMode(); });
  connect(u.AccessModeComboBox, &QComboBox::activated, this,
          [this] { AccessModeComboBoxChange(); });
  for (QComboBox* combo :
       {u.NetworkNumberComboBox, u.SerialPortSettingsComboBox, u.RoamingModeComboBox,
        u.RepeaterNetworkComboBox, u.FrequencyComboBox, u.PowerComboBox, u.RangeComboBox,
        u.NumberofRemotesComboBox, u.ReduntantTransmitComboBox, u.BannerComboBox,
        u.EscapeSeqComboBox, u.BaseDCDComboBox})
    connect(combo, &QComboBox::activated, this, [this] { ChangeDisplay(); });
  // The numeric edits reach ChangeDisplay through their up-down pairing (FieldEditors.cpp), so
  // the comparison sees the up-down already following the text.
  ShowStartState(u);
}

void TForm1::ChangeBasePanel() {
  Ui::TForm1& u = *ui;
  // Clicking a panel that is already selected changes nothing. Without this check, the remote-only
  // values would be reset and the display rerun.
  if (IsLowered(u.BasePanel)) return;
  Lower(u.BasePanel);
  Raise(u.RemotePanel);
  SetMaximumPacketShown(u, false);

  // The remote-only parameters go back to the radio's values: they cannot be applied here.
  const RadioConfig& c = Config;
  // Shows the confirmed item when the value was read, otherwise -1 so the placeholder appears. For
  // example, a confirmed roaming mode of 1 selects item 1.
  u.RoamingModeComboBox->setCurrentIndex(c.roamingMode.read ? c.roamingMode.confirmed : -1);
  u.RoamingModeComboBox->setEnabled(false);
  // An unread track bar keeps whatever it already shows.
  if (c.transmitDelay.read) u.TransmitDelayTrackBar->setValue(c.transmitDelay.confirmed);
  u.TransmitDelayTrackBar->setEnabled(false);
  if (c.minimumPacket.read) {
    u.MinimumPacketUpDown->setValue(c.minimumPacket.confirmed);
    u.MinimumPacketEdit->setText(QString::number(c.minimumPacket.confirmed));
  }
  u.MinimumPacketUpDown->setEnabled(false);
  u.MinimumPacketEdit->setEnabled(false);
  u.RangeComboBox->setCurrentIndex(c.range.read ? c.range.confirmed : -1);
  u.RangeComboBox->setEnabled(false);

  u.BaseSlotTrackBar->setEnabled(true);
  u.NumberofRemotesComboBox->setEnabled(true);

  // Family 2 in Repeater Mode makes the base side a ROOT, which has no base DCD. Otherwise the
  // side is titled BASE, and DCD reappears unless the radio refused it.
  if (u.PMRadioButton->isChecked() && Config.RadioFamily == 2) {
    SetTitle(u, kRoot);
    SetBaseDcdShown(u, false);
  } else {
    SetTitle(u, kBase);
    if (!Config.baseDCD.refused) SetBaseDcdShown(u, true);
  }
  // Runs last, so the marks reflect both the restored values and the new side.
  ChangeDisplay();
}

void TForm1::ChangeRemotePanel() {
  Ui::TForm1& u = *ui;
  if (IsLowered(u.RemotePanel)) return;
  Lower(u.RemotePanel);
  Raise(u.BasePanel);
  // Uses the same rule as AccessModeComboBoxChange: family 2 with access mode item 0 or 1.
  if (Config.RadioFamily == 2 && u.AccessModeComboBox->currentIndex() >= 0 &&
      u.AccessModeComboBox->currentIndex() <= 1)
    SetMaximumPacketShown(u, true);
  SetBaseDcdShown(u, false);
  u.RoamingModeComboBox->setEnabled(true);

  // Transmit delay and minimum packet can be edited only under protocol mode item 0, the same rule
  // as ChangeProtocolMode.
  const bool mode00 = u.ProtocolModeComboBox->currentIndex() == 0;
  u.TransmitDelayTrackBar->setEnabled(mode00);
  u.MinimumPacketUpDown->setEnabled(mode00);
  u.MinimumPacketEdit->setEnabled(mode00);
  u.RangeComboBox->setEnabled(true);

  // The base-only parameters go back to the radio's values.
  const RadioConfig& c = Config;
  if (c.baseSlot.read) u.BaseSlotTrackBar->setValue(c.baseSlot.confirmed);
  u.BaseSlotTrackBar->setEnabled(false);
  u.NumberofRemotesComboBox->setCurrentIndex(c.numberofRemotes.read ? c.numberofRemotes.confirmed
                                                                    : -1);
  u.NumberofRemotesComboBox->setEnabled(false);

  // A family-2 unit in Repeater Mode is titled REPEATER on this side, and any other unit is titled
  // REMOTE.
  SetTitle(u, Config.RadioFamily == 2 && u.PMRadioButton->isChecked() ? kRepeater : kRemote);
  ChangeDisplay();
}

void TForm1::ChangeRouterMode() {
  Ui::TForm1& u = *ui;
  // On other families the router buttons change no layout, so only the marks are refreshed.
  if (Config.RadioFamily == 2) {
    const bool baseSide = IsLowered(u.BasePanel);
    if (u.PPRadioButton->isChecked()) {
      u.RepeaterNetworkComboBox->setVisible(false);
      u.RepeaterNetworkLabel->setVisible(false);
      SetPanelCaptions(u, false);
      // Modbus and DNP3 come back only when the serial settings list has more than seven entries.
      // Otherwise they stay hidden.
      if (u.SerialPortSettingsComboBox->count() > 7) {
        u.ModbusRadioButton->setVisible(true);
        u.DNP3RadioButton->setVisible(true);
      }
      if (baseSide) SetBaseDcdShown(u, true);
      SetTitle(u, baseSide ? kBase : kRemote);
    } else if (u.PMRadioButton->isChecked()) {
      u.ModbusRadioButton->setVisible(false);
      u.DNP3RadioButton->setVisible(false);
      SetBaseDcdShown(u, false);
      u.RepeaterNetworkComboBox->setVisible(true);
      u.RepeaterNetworkLabel->setVisible(true);
      SetPanelCaptions(u, true);
      SetTitle(u, baseSide ? kRoot : kRepeater);
    }
  }
  ChangeDisplay();
}

void TForm1::ChangeTransparent() {
  Ui::TForm1& u = *ui;
  // Any family other than 2 counts here, including a family left unset.
  const bool familyOne = Config.RadioFamily != 2;
  if (u.TransparentRadioButton->isChecked()) {
    u.PPRadioButton->setEnabled(true);
    u.PMRadioButton->setEnabled(true);
    // Protocol mode is re-enabled only outside family 2, where the read-out hides it in favour of
    // access mode.
    if (familyOne) u.ProtocolModeComboBox->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.TransmitDelayTrackBar, u.MinimumPacketUpDown, u.MinimumPacketEdit, u.SendDataButton})
      w->setEnabled(true);
  } else if (u.ModbusRadioButton->isChecked() || u.DNP3RadioButton->isChecked()) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{u.TransmitDelayTrackBar, u.MinimumPacketUpDown,
                                         u.MinimumPacketEdit, u.ProtocolModeComboBox})
      w->setEnabled(false);
    // On family 2 the router buttons pick Standard or Repeater Mode, so they stay usable under
    // Modbus and DNP3.
    if (familyOne) {
      u.PPRadioButton->setEnabled(false);
      u.PMRadioButton->setEnabled(false);
    }
    u.SendDataButton->setEnabled(false);
  }
  ChangeDisplay();
}

void TForm1::ChangeProtocolMode() {
  Ui::TForm1& u = *ui;
  const bool mode00 = u.ProtocolModeComboBox->currentIndex() == 0;
  u.TransmitDelayTrackBar->setEnabled(mode00);
  u.MinimumPacketUpDown->setEnabled(mode00);
  u.MinimumPacketEdit->setEnabled(mode00);
  ChangeDisplay();
}

void TForm1::AccessModeComboBoxChange() {
  const int item = ui->AccessModeComboBox->currentIndex();
  // For example, on family 2 item 1 shows the maximum packet and item 2 or -1 hides it. On other
  // families it is always hidden.
  SetMaximumPacketShown(*ui, Config.RadioFamily == 2 && (item == 0 || item == 1));
  ChangeDisplay();
}

// Sets the panels, button texts, captions, title and unit name, but does not run ChangeDisplay. On
// families other than 2 the router buttons keep their checked state.
void TForm1::ShowUnitType(int unitType) {
  Ui::TForm1& u = *ui;
  const bool baseSide = IsBaseSide(unitType);
  Lower(baseSide ? u.BasePanel : u.RemotePanel);
  Raise(baseSide ? u.RemotePanel : u.BasePanel);
  const bool repeaterMode = unitType == kRoot || unitType == kRepeater;
  if (Config.RadioFamily == 2) {
    u.PPRadioButton->setText(tr("Standard Mode"));
    u.PMRadioButton->setText(tr("Repeater Mode"));
    (repeaterMode ? u.PMRadioButton : u.PPRadioButton)->setChecked(true);
  } else {
    u.PPRadioButton->setText(tr("Point-Point"));
    u.PMRadioButton->setText(tr("Point-MultiPoint"));
  }
  SetPanelCaptions(u, Config.RadioFamily == 2 && repeaterMode);
  SetTitle(u, unitType);
  u.StaticTextRemote->setText(TranslatedMessage(QString::fromStdString(UnitTypeName(unitType))));
}

void TForm1::ChangeDisplay() {
  // While there is no session, or while showingConfig_ is set, controls are filled without being
  // marked, so half-filled pages are never compared.
  if (!Config.SessionActive || showingConfig_) return;
  // Both calls run before Config is read below, so the comparisons see their effect.
  TakeEdits();
  markOutsideValues();
  const RadioConfig& c = Config;
  Ui::TForm1& u = *ui;

  // On family 2 the router buttons choose Standard or Repeater Mode, part of the unit type.
  const auto buttonsChanged = [&c](Field field, bool changed) {
    if (field != Field::RouterMode || c.RadioFamily != 2) return changed;
    return Changed(c, Field::UnitType) &&
           (c.routerMode.edited == 1) != (c.routerMode.confirmed == 1);
  };
  for (const Parameter& p : Parameters()) {
    const ParameterControls k = ControlsOf(u, p.field);
    const bool changed = Changed(c, p.field);
    switch (k.kind) {
      // The unit type is one value, so both panels always carry the same mark.
      case ParameterControls::Kind::Panels:
        MarkOwn(u.BasePanel, changed);
        MarkOwn(u.RemotePanel, changed);
        break;
      case ParameterControls::Kind::Buttons:
        for (auto [button, value] : k.buttons) MarkOwn(button, buttonsChanged(p.field, changed));
        break;
      // Items, RateList, Number and Bar entries all mark their marked widget beside their label.
      default: MarkWithLabel(k.marked, k.label, changed);
    }
  }

  const bool anyChanged = AnyChanged(c);
  // The three apply buttons are shown only while at least one parameter differs, and hidden
  // otherwise.
  for (QPushButton* button :
       {u.ApplySettingsButton1, u.ApplySettingsButton2, u.ApplySettingsButton3})
    button->setVisible(anyChanged);

  // The text highlight a choice leaves is cleared once the choice is done. The one timer is
  // not used for it: a pending restart or a running tool keeps it.
  QTimer::singleShot(1, this, [this] { ClearComboHighlights(*ui); });
}
