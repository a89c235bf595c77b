// Apply settings: writes every changed parameter into the radio and verifies each reply. The
// pass itself is plain logic (ApplyPass); this file gathers the values from the controls, runs
// the pass on the open port and puts the verified values back.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "ApplyOnPort.h"
#include "ApplyPass.h"
#include "ConfirmedValue.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "RadioIdentity.h"
#include "RuvUruPage.h"
#include "SettingsText.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {

Setting ItemOf(const QComboBox* c) { return {Confirmed(c), c->currentIndex()}; }
Setting PositionOf(const QSlider* t) { return {Confirmed(t), t->value()}; }
Setting PositionOf(const QSpinBox* u) { return {Confirmed(u), u->value()}; }

// The selected panel is drawn lowered.
bool Lowered(const QLabel* panel) { return panel->frameShadow() == QFrame::Sunken; }

RadioSettings GatherSettings(const Ui::TForm1& ui) {
  RadioSettings s;
  s.model = RadioModel;
  s.family = RadioFamily;
  s.defaultsPending = Confirmed(ui.DefaultButton) != 0;
  s.unitType = {Confirmed(ui.BasePanel),
                SelectedUnitType(Lowered(ui.BasePanel), ui.PMRadioButton->isChecked(), RadioFamily)};
  s.confirmedPointPoint = Confirmed(ui.PPRadioButton);
  s.confirmedPointMultiPoint = Confirmed(ui.PMRadioButton);
  s.pointPointChecked = ui.PPRadioButton->isChecked();
  s.pointMultiPointChecked = ui.PMRadioButton->isChecked();
  s.confirmedTransparent = Confirmed(ui.TransparentRadioButton);
  s.confirmedModbus = Confirmed(ui.ModbusRadioButton);
  s.confirmedDnp3 = Confirmed(ui.DNP3RadioButton);
  s.transparentChecked = ui.TransparentRadioButton->isChecked();
  s.modbusChecked = ui.ModbusRadioButton->isChecked();
  s.dnp3Checked = ui.DNP3RadioButton->isChecked();
  // The buttons are marked red by exactly this test.
  s.protocolMarked = SerialProtocolChanged(s);
  s.confirmedBaudRate = Confirmed(ui.BaudrateComboBox2);
  s.baudRateText = ui.BaudrateComboBox2->currentText().toStdString();
  s.protocolMode = ItemOf(ui.ProtocolModeComboBox);
  s.protocolModeText = ui.ProtocolModeComboBox->currentText().toStdString();
  s.networkNumber = ItemOf(ui.NetworkNumberComboBox);
  s.repeaterNetwork = ItemOf(ui.RepeaterNetworkComboBox);
  s.networkKey = PositionOf(ui.NetworkKeyUpDown);
  s.roamingMode = ItemOf(ui.RoamingModeComboBox);
  s.serialPortSettings = ItemOf(ui.SerialPortSettingsComboBox);
  s.accessMode = ItemOf(ui.AccessModeComboBox);
  s.transmitDelay = PositionOf(ui.TransmitDelayTrackBar);
  s.maximumPacket = PositionOf(ui.MaximumPacketUpDown);
  s.minimumPacket = PositionOf(ui.MinimumPacketUpDown);
  s.baseSlot = PositionOf(ui.BaseSlotTrackBar);
  s.packetRetry = PositionOf(ui.PacketRetryUpDown);
  s.hopDuration = PositionOf(ui.HopDurationTrackBar);
  s.frequency = ItemOf(ui.FrequencyComboBox);
  s.power = ItemOf(ui.PowerComboBox);
  s.range = ItemOf(ui.RangeComboBox);
  s.numberofRemotes = ItemOf(ui.NumberofRemotesComboBox);
  s.redundantTransmit = ItemOf(ui.ReduntantTransmitComboBox);
  s.banner = ItemOf(ui.BannerComboBox);
  s.escapeSeq = ItemOf(ui.EscapeSeqComboBox);
  s.baseDCD = ItemOf(ui.BaseDCDComboBox);
  return s;
}

// Edited values the pass moves (roaming and range of a base-side unit, ARQ and the router
// button that follow the router mode).
void SetItem(QComboBox* c, int item) {
  if (c->currentIndex() != item) c->setCurrentIndex(item);
}

void StoreSettings(Ui::TForm1& ui, const RadioSettings& s) {
  const std::pair<QObject*, int> confirmed[] = {
      {ui.DefaultButton, s.defaultsPending ? 1 : 0},
      {ui.BasePanel, s.unitType.confirmed},
      {ui.PPRadioButton, s.confirmedPointPoint},
      {ui.PMRadioButton, s.confirmedPointMultiPoint},
      {ui.TransparentRadioButton, s.confirmedTransparent},
      {ui.ModbusRadioButton, s.confirmedModbus},
      {ui.DNP3RadioButton, s.confirmedDnp3},
      {ui.BaudrateComboBox2, s.confirmedBaudRate},
      {ui.ProtocolModeComboBox, s.protocolMode.confirmed},
      {ui.NetworkNumberComboBox, s.networkNumber.confirmed},
      {ui.RepeaterNetworkComboBox, s.repeaterNetwork.confirmed},
      {ui.NetworkKeyUpDown, s.networkKey.confirmed},
      {ui.RoamingModeComboBox, s.roamingMode.confirmed},
      {ui.SerialPortSettingsComboBox, s.serialPortSettings.confirmed},
      {ui.AccessModeComboBox, s.accessMode.confirmed},
      {ui.TransmitDelayTrackBar, s.transmitDelay.confirmed},
      {ui.MaximumPacketUpDown, s.maximumPacket.confirmed},
      {ui.MinimumPacketUpDown, s.minimumPacket.confirmed},
      {ui.BaseSlotTrackBar, s.baseSlot.confirmed},
      {ui.PacketRetryUpDown, s.packetRetry.confirmed},
      {ui.HopDurationTrackBar, s.hopDuration.confirmed},
      {ui.FrequencyComboBox, s.frequency.confirmed},
      {ui.PowerComboBox, s.power.confirmed},
      {ui.RangeComboBox, s.range.confirmed},
      {ui.NumberofRemotesComboBox, s.numberofRemotes.confirmed},
      {ui.ReduntantTransmitComboBox, s.redundantTransmit.confirmed},
      {ui.BannerComboBox, s.banner.confirmed},
      {ui.EscapeSeqComboBox, s.escapeSeq.confirmed},
      {ui.BaseDCDComboBox, s.baseDCD.confirmed},
  };
  for (const auto& [control, value] : confirmed) SetConfirmed(control, value);

  SetItem(ui.RoamingModeComboBox, s.roamingMode.edited);
  SetItem(ui.RangeComboBox, s.range.edited);
  SetItem(ui.ReduntantTransmitComboBox, s.redundantTransmit.edited);
  if (s.pointMultiPointChecked && !ui.PMRadioButton->isChecked()) ui.PMRadioButton->setChecked(true);
}

}  // namespace

void TForm1::connectApply() {
  for (QPushButton* b : {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
    connect(b, &QPushButton::clicked, this, [this] { ChangeRadioParameters(); });
}

void TForm1::ChangeRadioParameters() {
  if (ApplyRunning) return;
  ApplyRunning = true;
  QPushButton* const buttons[] = {ui->ApplySettingsButton1, ui->ApplySettingsButton2,
                                  ui->ApplySettingsButton3};
  for (QPushButton* b : buttons) b->setText("Please Wait");

  RadioSettings s = GatherSettings(*ui);
  const ApplyResult result = RunApplyPass(s, PortApplyLink());
  StoreSettings(*ui, s);
  if (result.verified.contains(Field::UnitType))
    ui->StaticTextRemote->setText(QString::fromStdString(UnitTypeName(s.unitType.confirmed)));
  // The terminal page follows a rate the radio now runs at.
  if (result.verified.contains(Field::BaudRate) &&
      ui->BaudrateComboBox2->currentText() == QString::number(s.confirmedBaudRate))
    RuvUru->ui->BaudRateComboBox->setCurrentIndex(ui->BaudrateComboBox2->currentIndex());

  if (result.failed) {
    ShowMessage("Some settings were not set correctly.  Please try again",
                "Error setting commands", MB_OK);
    for (QPushButton* b : buttons) b->setText("Retry");
  } else {
    WriteLogFile("Saving...", true);
    for (QPushButton* b : buttons) {
      b->setText("Apply Settings");
      b->hide();
    }
    if (ShowMessage("Do you wish to save the configuration data?", "Save Config Data",
                    MB_YESNO) == IDYES)
      SaveConfig();
  }
  ChangeDisplay();
  ApplyRunning = false;
}

std::string TForm1::ConfigSnapshot() const { return ::ConfigSnapshot(GatherSettings(*ui)); }
