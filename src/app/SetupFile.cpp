// SPDX-License-Identifier: Apache-2.0
// The saved setup qlwizard.dat: line settings, check marks, terminal options and port choice.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "CommSettings.h"
#include "Main.h"
#include "RuvUruPage.h"
#include "SaveFile.h"
#include "SavedSetup.h"
#include "ScanChoices.h"
#include "ui_Main.h"

namespace {
uint8_t bits(std::initializer_list<bool> marks) {
  uint8_t b = 0, bit = 1;
  for (bool m : marks) {
    if (m) b |= bit;
    bit = static_cast<uint8_t>(bit << 1);
  }
  return b;
}

bool bit(uint8_t byte, int n) { return (byte >> n) & 1; }

std::string settingsBytes(const CommSettingsRecord& dcb) {
  const CommSettingsBytes b = SerialiseCommSettings(dcb);
  return std::string(b.begin(), b.end());
}
}  // namespace

void TForm1::connectSetupFile() {
  connect(ui->SaveSettings, &QAction::triggered, this, [this] { SaveSetup(); });
  connect(ui->SaveConfigSpeedButton, &QToolButton::clicked, this, [this] { SaveSetup(); });
}

void TForm1::SaveSetup() {
  const TerminalOptions t = RuvUru->options();
  SavedSetup s;
  s.lineSettings = settingsBytes(session_.CommSettings());
  s.flags[kOptionFlags] = bits(
      {ui->ShowCommErrors->isChecked(), ui->CommBootup->isChecked(), ui->RunDIVIZAV->isChecked()});
  s.flags[kToolFlags] = bits({ui->ObeyCTS->isChecked(), ui->SingleTransmit->isChecked()});
  s.flags[kBarFlags] =
      bits({ui->ShowBiDirectionalBar1->isChecked(), ui->ShowReceiveBar1->isChecked()});
  s.flags[kTerminalFlags] = bits({t.echo, t.binary, t.hex});
  s.transmitText = t.transmitText.toLatin1().toStdString();
  s.port = QString::number(RuvUru->portIndex()).at(0).toLatin1();
  // Replaced whole, so a failed write leaves the previous setup; failures are not reported.
  ReplaceFile(kSetupFileName, EncodeSavedSetup(s));
}

bool TForm1::LoadSetup() {
  const SetupRead d = ReadSetupFile();
  if (d.state == SetupDecode::Truncated) return false;
  const SavedSetup& s = d.setup;

  const uint8_t options = s.flags[kOptionFlags], tools = s.flags[kToolFlags];
  ui->ShowCommErrors->setChecked(bit(options, 0));
  ui->CommBootup->setChecked(bit(options, 1));
  ui->RunDIVIZAV->setChecked(bit(options, 2));
  {
    // Setting the mark is not a click: the loaded line settings already carry the CTS choice.
    const QSignalBlocker quiet(ui->ObeyCTS);
    ui->ObeyCTS->setChecked(bit(tools, 0));
  }
  ui->SingleTransmit->setChecked(bit(tools, 1));
  ui->ShowBiDirectionalBar1->setChecked(bit(s.flags[kBarFlags], 0));
  ui->ShowReceiveBar1->setChecked(bit(s.flags[kBarFlags], 1));
  RuvUru->setOptions({bit(s.flags[kTerminalFlags], 0), bit(s.flags[kTerminalFlags], 1),
                      bit(s.flags[kTerminalFlags], 2), QString::fromLatin1(s.transmitText)});
  if (d.state == SetupDecode::SettingsOnly) return false;

  // Only a digit that names an entry of the list is a port choice.
  const int index = d.portIndex;
  const bool named = d.state == SetupDecode::Ok && index < RuvUru->portCount();
  RuvUru->choosePort(named ? index : 0);
  if (!named) return false;
  // The line settings, the saved rate and word length count only from a setup that was read
  // whole: a damaged file leaves no trace of them.
  CommSettingsRecord& settings = session_.CommSettings();
  settings = SavedLineSettings(s, settings);
  RuvUru->keepSavedSetup(index, settings.BaudRate, settings.ByteSize, settings.Parity);
  return true;
}
