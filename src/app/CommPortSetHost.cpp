// SPDX-License-Identifier: Apache-2.0
// What the manual port dialog asks of the main window: the saved setup, the scan behind the
// hidden window, the found radio's banner and port, the read-out and the session it starts.
#include <QLabel>
#include <QPushButton>
#include <initializer_list>

#include "Bootup.h"
#include "CommPort.h"
#include "CommPortSet.h"
#include "LogFile.h"
#include "Main.h"
#include "Preferences.h"
#include "RuvUruPage.h"
#include "ui_Main.h"

namespace {
constexpr int kParametersPage = 0;
constexpr int kRFToolsPage = 3;
}  // namespace

CommPortSetHost TForm1::commPortSetHost() {
  CommPortSetHost h;
  h.session = &session_;
  h.loadSetup = [this] { return LoadSetup(); };
  h.hideApplyButtons = [this] {
    for (QPushButton* b :
         {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
      b->hide();
  };
  h.autoDetect = [this] {
    hide();
    Config.SessionActive = false;
    Form2->Reset();
    Prefs.AutoDetect = 1;  // for this run of the program
    if (!bootupContinued()) {
      // Cancelled: the main window comes back without a radio, as a run without automatic
      // detection shows it, so its first paint does not take the empty record for a read-out.
      Prefs.AutoDetect = 0;
      showWithoutRadio();
      return false;
    }
    show();
    enableParameterControls();
    return true;
  };
  h.radioFound = [this](const QString& port, const QString& banner) {
    StatusBar1->setPanelText(5, banner);
    RuvUru->showPortText(port);
  };
  h.enableParameters = [this] { enableParameterControls(); };
  h.readParameters = [this](const ReadoutProgress& p) { return ReadRadioParameters(p); };
  h.connected = [this] {
    SelectPage(Prefs.RFToolsOnly ? kRFToolsPage : kParametersPage);
    // The tools' adjustments once more, as after the start-up read-out.
    showRfTools(LastReadout);
    Config.SessionActive = true;
    if (InitialConfigText.empty()) {
      InitialConfigText = ConfigSnapshot();
      WriteLogFile("Initial Config", true);
      WriteLogFile(InitialConfigText, true);
    }
    ChangeDisplay();
  };
  return h;
}

// What a read radio lets the user edit, and the "Radio Information" texts.
void TForm1::enableParameterControls() {
  Ui::TForm1& u = *ui;
  for (QWidget* w : std::initializer_list<QWidget*>{u.BasePanel,
                                                    u.RemotePanel,
                                                    u.NetworkNumberComboBox,
                                                    u.RepeaterNetworkComboBox,
                                                    u.NetworkKeyUpDown,
                                                    u.NetworkKeyEdit,
                                                    u.RoamingModeComboBox,
                                                    u.ModbusRadioButton,
                                                    u.TransparentRadioButton,
                                                    u.DNP3RadioButton,
                                                    u.PPRadioButton,
                                                    u.PMRadioButton,
                                                    u.BaudrateComboBox2,
                                                    u.SerialPortSettingsComboBox,
                                                    u.ProtocolModeComboBox,
                                                    u.SendDataButton,
                                                    u.DefaultButton,
                                                    u.RecoverButton,
                                                    u.RestartButton,
                                                    u.TransmitDelayTrackBar,
                                                    u.MinimumPacketUpDown,
                                                    u.MinimumPacketEdit,
                                                    u.MaximumPacketEdit,
                                                    u.MaximumPacketUpDown,
                                                    u.BaseSlotTrackBar,
                                                    u.PacketRetryEdit,
                                                    u.PacketRetryUpDown,
                                                    u.HopDurationTrackBar,
                                                    u.FrequencyComboBox,
                                                    u.PowerComboBox,
                                                    u.RangeComboBox,
                                                    u.NumberofRemotesComboBox,
                                                    u.ReduntantTransmitComboBox,
                                                    u.BannerComboBox,
                                                    u.EscapeSeqComboBox,
                                                    u.AccessModeComboBox,
                                                    u.BaseDCDComboBox})
    w->setEnabled(true);
  for (QWidget* text :
       std::initializer_list<QWidget*>{u.StaticTextCommPort, u.StaticTextRemote, u.StaticTextSN})
    text->show();
}
