// SPDX-License-Identifier: Apache-2.0
// The main window's binding to the radio's configuration record, both ways: the record shown on
// the parameter controls (after a read-out and after apply), the user's edits taken back into
// it, and the read-out's presentation (lists, captions, which controls the radio offers).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <initializer_list>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "ConfirmedValue.h"
#include "FieldEditing.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "ParameterControls.h"
#include "ParameterTable.h"
#include "PortReadout.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "ReadoutDecoding.h"
#include "RssiScale.h"
#include "RuvUruPage.h"
#include "Translations.h"
#include "ui_Main.h"

namespace {
constexpr const char* kNotRead = QT_TRANSLATE_NOOP("TForm1", "Error Reading Value");

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
QStringList TextList(const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& item : items) list << QString::fromStdString(item);
  return list;
}
// The items of a list the radio's model decides, in the user's language.
QStringList TranslatedList(const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& item : items) list << TranslatedMessage(QString::fromStdString(item));
  return list;
}

void SetShown(bool shown, std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) w->setVisible(shown);
}
// A parameter's control with its edit and label.
void ShowControls(bool shown, const ParameterControls& k) {
  for (QWidget* w : std::initializer_list<QWidget*>{k.box, k.bar, k.upDown, k.edit, k.label})
    if (w) w->setVisible(shown);
}
void SetEnabled(bool enabled, std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) w->setEnabled(enabled);
}

// A value the radio holds beyond what a control offers (a newer firmware, a value set by other
// means) is kept as it is: the control says so, and the value is never changed or written
// unless the user sets the control.
int Value(const QComboBox* box) { return box->currentIndex(); }
int Value(const QSlider* bar) { return bar->value(); }
int Value(const QSpinBox* upDown) { return upDown->value(); }
bool Fits(const QComboBox* box, int v) { return v >= 0 && v < box->count(); }
bool Fits(const QSlider* bar, int v) { return v >= bar->minimum() && v <= bar->maximum(); }
bool Fits(const QSpinBox* upDown, int v) {
  return v >= upDown->minimum() && v <= upDown->maximum();
}

// The control still shows what was displayed for a radio value it cannot hold.
template <typename Control>
bool HoldsOutside(const Control* control, const Setting& s) {
  return s.read && !Fits(control, s.edited) && Value(control) == Displayed(control);
}

template <typename Control>
void TakeValue(Setting& s, const Control* control) {
  if (!HoldsOutside(control, s)) s.edited = Value(control);
}

QString OutsideText(int value) { return TForm1::tr("%1 (outside the range)").arg(value); }

template <typename Control>
void MarkOutside(Control* control, const Setting& s) {
  control->setToolTip(HoldsOutside(control, s)
                          ? TForm1::tr("The radio holds %1, which this control cannot show. It "
                                       "is kept unless you change it here.")
                                .arg(s.edited)
                          : QString());
}

// A parameter on a combo box: the edited item shown, the confirmed one carried beside it; a
// parameter that was not read shows that it holds no value.
void ShowItem(QComboBox* box, const Setting& s) {
  const QSignalBlocker quiet(box);
  SetConfirmed(box, s.read ? s.confirmed : -1);
  box->setPlaceholderText(s.read ? OutsideText(s.edited) : TForm1::tr(kNotRead));
  box->setCurrentIndex(s.read && Fits(box, s.edited) ? s.edited : -1);
  SetDisplayed(box, box->currentIndex());
  MarkOutside(box, s);
}
void ReplaceItems(QComboBox* box, const QStringList& items) {
  const QSignalBlocker quiet(box);
  const int item = box->currentIndex();
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(item);
}
void ShowPosition(QSlider* bar, const Setting& s) {
  const QSignalBlocker quiet(bar);
  SetConfirmed(bar, s.read ? s.confirmed : -1);
  if (s.read) bar->setValue(s.edited);
  SetDisplayed(bar, bar->value());
  MarkOutside(bar, s);
}
// The edit shows the radio's number even where the arrows cannot reach it.
void ShowNumber(QSpinBox* upDown, QLineEdit* edit, const Setting& s) {
  const QSignalBlocker quietArrows(upDown);
  const QSignalBlocker quietEdit(edit);
  SetConfirmed(upDown, s.read ? s.confirmed : -1);
  if (s.read) upDown->setValue(s.edited);
  SetDisplayed(upDown, upDown->value());
  edit->setText(s.read ? QString::number(s.edited) : TForm1::tr(kNotRead));
  MarkOutside(upDown, s);
  edit->setToolTip(upDown->toolTip());
}
// The text beside a track bar: the value's meaning, or that the bar cannot show the radio's.
QString BarText(const QSlider* bar, const Setting& s, const std::string& meaning) {
  if (!s.read) return TForm1::tr(kNotRead);
  return HoldsOutside(bar, s) ? OutsideText(s.edited) : Text(meaning);
}
// A parameter on radio buttons, one per value: exactly the edited value's button is checked,
// each carrying 1 when it is the radio's value (none may be checked, so the group's
// exclusiveness is lifted while they are set).
void ShowChoice(const Setting& s, const std::vector<std::pair<QRadioButton*, int>>& buttons) {
  for (auto [button, value] : buttons) button->setAutoExclusive(false);
  for (auto [button, value] : buttons) {
    const QSignalBlocker quiet(button);
    button->setChecked(s.edited == value);
    SetConfirmed(button, s.confirmed == value ? 1 : 0);
  }
  for (auto [button, value] : buttons) button->setAutoExclusive(true);
}
// The value of the checked button; -1 when none is.
int CheckedValue(const std::vector<std::pair<QRadioButton*, int>>& buttons) {
  for (auto [button, value] : buttons)
    if (button->isChecked()) return value;
  return -1;
}
// The rate list selects the edited rate by its text; none when no listed rate is chosen.
void ShowRate(QComboBox* box, const Setting& s) {
  const QSignalBlocker quiet(box);
  SetConfirmed(box, s.confirmed);
  box->setCurrentIndex(s.edited > 0 ? box->findText(QString::number(s.edited)) : -1);
}
int ListedRate(const QComboBox* box) {
  bool listed = false;
  const int rate = box->currentText().toInt(&listed);
  return listed ? rate : 0;
}

bool IsLowered(const QLabel* panel) { return panel->frameShadow() == QFrame::Sunken; }
}  // namespace

void TForm1::ShowConfig() {
  RadioConfig c = Config;  // the controls' own handlers must not write into it meanwhile
  const bool wasShowing = showingConfig_;
  showingConfig_ = true;
  SetConfirmed(ui->DefaultButton, c.DefaultsPending ? 1 : 0);
  for (const Parameter& p : Parameters()) showParameter(c, p);
  showBarDisplays();
  showingConfig_ = wasShowing;
  ChangeDisplay();
}

void TForm1::showParameter(const RadioConfig& c, const Parameter& p) {
  Ui::TForm1& u = *ui;
  const ParameterControls k = ControlsOf(u, p.field);
  const Setting& s = c.*p.setting;
  switch (k.kind) {
    case ParameterControls::Kind::Panels:
      if (s.read) {
        ShowUnitType(s.edited);
        u.StaticTextRemote->setText(TranslatedMessage(Text(UnitTypeName(s.confirmed))));
      }
      SetConfirmed(u.BasePanel, s.read ? s.confirmed : -1);
      return;
    case ParameterControls::Kind::Buttons:
      // Without the protocol command the protocol buttons carry no radio value.
      if (p.field == Field::SerialProtocol && !c.protocolSupported())
        for (auto [button, value] : k.buttons) SetConfirmed(button, -1);
      else
        ShowChoice(s, k.buttons);
      return;
    case ParameterControls::Kind::RateList: ShowRate(k.box, s); return;
    case ParameterControls::Kind::Items: ShowItem(k.box, s); return;
    case ParameterControls::Kind::Number: ShowNumber(k.upDown, k.edit, s); return;
    case ParameterControls::Kind::Bar: ShowPosition(k.bar, s); return;
  }
}

// The displays beside the track bars, or that a bar holds no value.
void TForm1::showBarDisplays() {
  Ui::TForm1& u = *ui;
  const RadioConfig& c = Config;
  const int model = c.RadioModel;
  const int hop = u.HopDurationTrackBar->value();
  u.HopDurationEdit->setText(
      BarText(u.HopDurationTrackBar, c.hopDuration, HopDurationText(hop, model)));
  u.TransmitDelayEdit->setText(
      c.hopDuration.read ? BarText(u.TransmitDelayTrackBar, c.transmitDelay,
                                   TransmitDelayText(u.TransmitDelayTrackBar->value(), hop, model))
                         : tr(kNotRead));
  u.BaseSlotEdit->setText(
      BarText(u.BaseSlotTrackBar, c.baseSlot, BaseSlotText(u.BaseSlotTrackBar->value())));
}

// The controls that still cannot show the radio's value say so; the others no longer do.
void TForm1::markOutsideValues() {
  for (const Parameter& p : Parameters()) {
    const ParameterControls k = ControlsOf(*ui, p.field);
    const Setting& s = Config.*p.setting;
    if (k.kind == ParameterControls::Kind::Items) MarkOutside(k.box, s);
    if (k.kind == ParameterControls::Kind::Bar) MarkOutside(k.bar, s);
    if (k.kind == ParameterControls::Kind::Number) {
      MarkOutside(k.upDown, s);
      k.edit->setToolTip(k.upDown->toolTip());
    }
  }
}

bool TForm1::transmitDelayOutside() const {
  return HoldsOutside(ui->TransmitDelayTrackBar, Config.transmitDelay);
}

void TForm1::TakeEdits() {
  if (showingConfig_) return;
  const Ui::TForm1& u = *ui;
  RadioConfig& c = Config;
  for (const Parameter& p : Parameters()) {
    const ParameterControls k = ControlsOf(u, p.field);
    Setting& s = c.*p.setting;
    switch (k.kind) {
      case ParameterControls::Kind::Panels:
        s.edited =
            SelectedUnitType(IsLowered(u.BasePanel), u.PMRadioButton->isChecked(), c.RadioFamily);
        break;
      case ParameterControls::Kind::Buttons: s.edited = CheckedValue(k.buttons); break;
      case ParameterControls::Kind::RateList: s.edited = ListedRate(k.box); break;
      case ParameterControls::Kind::Items: TakeValue(s, k.box); break;
      case ParameterControls::Kind::Number: TakeValue(s, k.upDown); break;
      case ParameterControls::Kind::Bar: TakeValue(s, k.bar); break;
    }
  }
}

// ---- The read-out's presentation

ReadoutResult TForm1::ReadRadioParameters(const ReadoutProgress& progress) {
  showingConfig_ = true;  // nothing on screen is the record's until it is shown
  // The read-out runs on the session's worker into a copy of the record; it asks the caller's
  // progress on this thread, so a step is shown and a Cancel is seen when the read-out gets to
  // it, as before.
  RadioConfig read = Config;
  const Preferences prefs = Prefs;
  ReadoutProgress onWorker;
  onWorker.step = [&progress] { Session::onUiThread(progress.step); };
  onWorker.cancelled = [&progress] {
    bool cancelled = false;
    Session::onUiThread([&] { cancelled = progress.cancelled(); });
    return cancelled;
  };
  ReadoutResult result;
  session_.run([&] { result = ReadRadioOnPort(session_.port(), read, onWorker, prefs); });
  Config = read;
  if (result.rssiScale) UseRssiChartScale(*result.rssiScale);
  showingConfig_ = false;
  if (result.outcome == ReadoutResult::Outcome::Cancelled) return result;
  LastReadout = result;
  // A radio just read has no failed pass to retry.
  for (QPushButton* b :
       {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
    b->setText(tr("Apply Settings"));
  ShowReadout(result);
  return result;
}

void TForm1::ShowReadout(const ReadoutResult& result) {
  const RadioConfig& c = Config;
  Ui::TForm1& u = *ui;
  showingConfig_ = true;
  const bool optional = Prefs.FullShow >= 2;
  const bool familyTwo = c.RadioFamily == 2;
  const bool baseSide = c.unitType.read && IsBaseSide(c.unitType.confirmed);

  // The port and the rate the radio answered at.
  RuvUru->showRate(c.baudRate.confirmed);
  QString port = RuvUru->portText();
  if (result.format) {
    const SerialFormat& f = *result.format;
    RuvUru->showFormat(f.dataBits, f.stopBits, f.parityCode, Text(f.parityText));
    port += Text(f.suffix);
  }
  u.StaticTextCommPort->setText(port);

  // Identity.
  u.BaseSlotTrackBar->setMaximum(BaseSlotMaximum(c.RadioModel));
  if (!StatusBar1->panelText(5).contains("KRX"))
    StatusBar1->setPanelText(5, c.RadioModel == 6310 ? QString() : Text(result.identification));
  SerialNumber = Text(c.SerialNumber);
  if (!c.SerialNumber.empty()) {
    SetConfirmed(u.StaticTextSN, SerialNumberValue(c.SerialNumber));
    u.StaticTextSN->setText(Text(GroupInPairs(c.SerialNumber)));
    SaveFileName = Text(SaveFileNameFor(c.SerialNumber));
  }

  // Item lists of the model.
  QStringList numbers;
  for (int i = 0; i < NetworkNumberCount(c.RadioModel); ++i) numbers << QString::number(i);
  ReplaceItems(u.NetworkNumberComboBox, numbers);
  ReplaceItems(u.RepeaterNetworkComboBox, numbers);
  ReplaceItems(u.PowerComboBox, TextList(PowerItems(c.RadioModel)));
  ReplaceItems(u.FrequencyComboBox, TranslatedList(FrequencyItems(c.RadioModel)));
  ReplaceItems(u.SerialPortSettingsComboBox, TextList(SerialFormatTexts(c.protocolSupported())));
  u.HopDurationTrackBar->setMinimum(HopDurationMinimum(c.RadioModel));
  SetShown(true, {u.FrequencyComboBox, u.FrequencyLabel});

  // Unit type and router captions.
  if (!c.unitType.refused) {
    u.BasePanel->setText(tr("BASE"));
    u.RemotePanel->setText(tr("REMOTE"));
  }
  u.PPRadioButton->setText(familyTwo ? tr("Standard Mode") : tr("Point-Point"));
  u.PMRadioButton->setText(familyTwo ? tr("Repeater Mode") : tr("Point-MultiPoint"));

  // Modes: access mode on family 2, protocol mode on family 1.
  if (ParameterOf(Field::AccessMode).onRadio(c) && c.accessMode.read) {
    SetShown(false, {u.ProtocolModeComboBox, u.ProtocolModeLabel});
    SetShown(true, {u.AccessModeComboBox, u.AccessModeLabel, u.MaximumPacketEdit,
                    u.MaximumPacketLabel, u.MaximumPacketUpDown});
    SetEnabled(true, {u.PPRadioButton, u.PMRadioButton});
  }
  if (ParameterOf(Field::ProtocolMode).onRadio(c) && c.protocolMode.read) {
    SetShown(false, {u.AccessModeComboBox, u.AccessModeLabel});
    const bool mode00 = c.protocolMode.confirmed == 0;
    SetEnabled(mode00, {u.TransmitDelayTrackBar, u.MinimumPacketUpDown, u.MinimumPacketEdit});
    SetShown(optional && c.serialProtocol.confirmed != 1 && c.serialProtocol.confirmed != 2,
             {u.ProtocolModeComboBox, u.ProtocolModeLabel});
  }
  // The unit type's side comes after the mode, as the radio reports them in that order.
  if (c.unitType.read) {
    SetEnabled(baseSide, {u.BaseSlotTrackBar, u.NumberofRemotesComboBox});
    SetEnabled(!baseSide, {u.RoamingModeComboBox, u.TransmitDelayTrackBar, u.MinimumPacketUpDown,
                           u.MinimumPacketEdit, u.RangeComboBox});
  }

  // Optional parameters, by display level.
  if (c.baseDCD.refused)
    SetShown(false, {u.BaseDCDComboBox, u.BaseDCDLabel});
  else
    SetShown(Prefs.FullShow >= 3 && baseSide, {u.BaseDCDComboBox, u.BaseDCDLabel});
  // Hidden on a radio without them; from level 2 on shown unless the radio refused them.
  for (const Field f : {Field::NetworkKey, Field::RoamingMode, Field::Range, Field::NumberofRemotes,
                        Field::RedundantTransmit, Field::Banner, Field::EscapeSeq}) {
    if (!ParameterOf(f).onRadio(c))
      ShowControls(false, ControlsOf(u, f));
    else if (!SettingOf(c, f).refused)
      ShowControls(optional, ControlsOf(u, f));
  }
  // The range tool measures the distance the range parameter holds.
  if (!ParameterOf(Field::Range).onRadio(c)) u.RangeRadioButton->setVisible(false);
  if (c.maximumPacket.read && baseSide)
    SetShown(false, {u.MaximumPacketEdit, u.MaximumPacketLabel, u.MaximumPacketUpDown});

  // Serial protocol and character format.
  if (c.protocolSupported()) {
    SetShown(true, {u.ModbusRadioButton, u.TransparentRadioButton, u.DNP3RadioButton});
    u.SerialPortSettingsComboBox->setEnabled(true);
    u.SendDataButton->setEnabled(c.serialProtocol.confirmed != 1);
  }
  if (c.serialPortSettings.read)
    SetShown(true, {u.SerialPortSettingsComboBox, u.SerialPortSettingsLabel});

  // A family-2 unit read in Repeater Mode (ROOT or REPEATER) is shown as the mode switch shows
  // it: its repeater network offered, Modbus and DNP3 not, panels named ROOT and REPEATER.
  // Every other unit has no repeater network to offer.
  const bool repeater = familyTwo && c.routerMode.edited == 0;
  SetShown(repeater, {u.RepeaterNetworkComboBox, u.RepeaterNetworkLabel});
  if (repeater) {
    SetShown(false, {u.ModbusRadioButton, u.DNP3RadioButton});
    u.BasePanel->setText(tr("ROOT"));
    u.RemotePanel->setText(tr("REPEATER"));
  }
  showingConfig_ = false;
  ShowConfig();
  showRfTools(result);
}

void TForm1::showRfTools(const ReadoutResult& result) {
  Ui::TForm1& u = *ui;
  CtsProblem = result.ctsProblem;
  SetEnabled(true, {u.DoneRadioButton, u.KD1RadioButton});
  if (Prefs.IORadio) {
    SetShown(false, {u.RangeRadioButton, u.Label1});
    u.ShowBiDirectionalBar1->setVisible(false);
  }
  if (Prefs.SEM) SetShown(false, {u.RangeRadioButton, u.RSSIRadioButton});
  SetEnabled(true, {u.KD6RadioButton, u.RSSIRadioButton, u.RangeRadioButton});
  u.DoneRadioButton->setChecked(true);

  if (Config.unitType.read && Config.unitType.confirmed == kBase && Prefs.RFToolsOnly) {
    ShowMessage(tr("This tab is only valid when the unit is a remote."), tr("Remote only tab"),
                MB_OK);
    SetEnabled(false, {u.RangeRadioButton, u.KD1RadioButton, u.KD6RadioButton, u.RSSIRadioButton});
    if (WriteEscapeByte(session_.port())) Config.configMode = false;
  }
}
