// SPDX-License-Identifier: Apache-2.0
#include "ParameterControls.h"

#include "ui_Main.h"

namespace {
using Kind = ParameterControls::Kind;

ParameterControls Items(QComboBox* box, QLabel* label) {
  // The box both holds the value, as its item index, and is the widget marked red.
  return {.kind = Kind::Items, .box = box, .marked = box, .label = label};
}
ParameterControls Number(QSpinBox* upDown, QLineEdit* edit, QLabel* label) {
  // The edit, not the up-down, is marked, since the edit is where the number is read.
  return {.kind = Kind::Number, .upDown = upDown, .edit = edit, .marked = edit, .label = label};
}
// The edit beside a bar shows what its value means.
ParameterControls Bar(QSlider* bar, QLineEdit* edit, QLabel* label) {
  // The bar holds the value while its edit is the widget marked red.
  return {.kind = Kind::Bar, .bar = bar, .edit = edit, .marked = edit, .label = label};
}
}  // namespace

// There is one row per Field. Panels carries no widgets because ChangeDisplay marks BasePanel and
// RemotePanel directly.
ParameterControls ControlsOf(const Ui::TForm1& u, Field field) {
  switch (field) {
    case Field::UnitType: return {.kind = Kind::Panels};
    case Field::NetworkNumber: return Items(u.NetworkNumberComboBox, u.NetworkNumberLabel);
    case Field::RepeaterNetwork: return Items(u.RepeaterNetworkComboBox, u.RepeaterNetworkLabel);
    case Field::NetworkKey: return Number(u.NetworkKeyUpDown, u.NetworkKeyEdit, u.NetworkKeyLabel);
    case Field::RoamingMode: return Items(u.RoamingModeComboBox, u.RoamingModeLabel);
    case Field::SerialProtocol:
      // Each pair is a button and the field value it stands for. Protocol 0, 1 and 2 are
      // Transparent, Modbus and DNP3.
      return {.kind = Kind::Buttons,
              .buttons = {
                  {u.TransparentRadioButton, 0}, {u.ModbusRadioButton, 1}, {u.DNP3RadioButton, 2}}};
    case Field::RouterMode:
      // PP stands for 1, which is the value buttonsChanged in ChangeDisplay tests the routerMode
      // against.
      return {.kind = Kind::Buttons, .buttons = {{u.PMRadioButton, 0}, {u.PPRadioButton, 1}}};
    case Field::BaudRate:
      // A RateList entry fills the same members as Items, but its value is the combo's text rather
      // than its index.
      return {.kind = Kind::RateList,
              .box = u.BaudrateComboBox2,
              .marked = u.BaudrateComboBox2,
              .label = u.BaudrateLabel};
    case Field::SerialPortSettings:
      return Items(u.SerialPortSettingsComboBox, u.SerialPortSettingsLabel);
    case Field::ProtocolMode: return Items(u.ProtocolModeComboBox, u.ProtocolModeLabel);
    case Field::AccessMode: return Items(u.AccessModeComboBox, u.AccessModeLabel);
    case Field::TransmitDelay:
      return Bar(u.TransmitDelayTrackBar, u.TransmitDelayEdit, u.TransmitDelayLabel);
    case Field::MaximumPacket:
      return Number(u.MaximumPacketUpDown, u.MaximumPacketEdit, u.MaximumPacketLabel);
    case Field::MinimumPacket:
      return Number(u.MinimumPacketUpDown, u.MinimumPacketEdit, u.MinimumPacketLabel);
    case Field::BaseSlot: return Bar(u.BaseSlotTrackBar, u.BaseSlotEdit, u.BaseSlotLabel);
    case Field::PacketRetry:
      return Number(u.PacketRetryUpDown, u.PacketRetryEdit, u.PacketRetryLabel);
    case Field::HopDuration:
      return Bar(u.HopDurationTrackBar, u.HopDurationEdit, u.HopDurationLabel);
    case Field::Frequency: return Items(u.FrequencyComboBox, u.FrequencyLabel);
    case Field::Power: return Items(u.PowerComboBox, u.PowerLabel);
    case Field::Range: return Items(u.RangeComboBox, u.RangeLabel);
    case Field::NumberofRemotes: return Items(u.NumberofRemotesComboBox, u.NumberofRemotesLabel);
    case Field::RedundantTransmit:
      return Items(u.ReduntantTransmitComboBox, u.ReduntantTransmitLabel);
    case Field::Banner: return Items(u.BannerComboBox, u.BannerLabel);
    case Field::BaseDCD: return Items(u.BaseDCDComboBox, u.BaseDCDLabel);
    case Field::EscapeSeq: return Items(u.EscapeSeqComboBox, u.EscapeSeqLabel);
  }
  // Reached only for a value that matches no case. It returns a Panels entry with no widgets.
  return {.kind = Kind::Panels};
}
