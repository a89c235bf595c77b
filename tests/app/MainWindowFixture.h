#pragma once
// A main window that looks as if a radio had just been read: every parameter's control shows
// its confirmed value, nothing is marked, and the session is active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "ConfirmedValue.h"
#include "Main.h"
#include "RadioIdentity.h"
#include "ui_Main.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct RadioSetup {
  int model = 6310;
  int family = 1;
  int unitType = 0;  // 0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT
  int protocol = 0;  // -1 no protocol command, 0 Transparent, 1 Modbus, 2 DNP3
};

class MainWindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->show();
  }
  void TearDown() override {
    form.reset();
    RadioModel = 6310;
    RadioFamily = 1;
  }
  Ui::TForm1& u() { return *form->ui; }

  // A user's choice in a combo box.
  static void choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  static bool isRed(const QWidget* w) {
    const QColor red(255, 0, 0);
    return w->palette().color(QPalette::WindowText) == red &&
           w->palette().color(QPalette::Text) == red;
  }
  static bool buttonsShown(const TForm1& f) {
    const bool one = !f.ui->ApplySettingsButton1->isHidden();
    if (one == f.ui->ApplySettingsButton2->isHidden() ||
        one == f.ui->ApplySettingsButton3->isHidden())
      ADD_FAILURE() << "the three Apply Settings buttons disagree";
    return one;
  }
  static bool waitFor(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  static void confirm(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    SetConfirmed(combo, index);
  }
  template <typename Control>
  static void confirmPosition(Control* control, int position) {
    control->setValue(position);
    SetConfirmed(control, position);
  }
  static void fill(QComboBox* combo, const std::vector<std::string>& items) {
    combo->clear();
    for (const auto& item : items) combo->addItem(QString::fromStdString(item));
  }

  void readRadio(const RadioSetup& s) {
    Ui::TForm1& w = u();
    form->SessionActive = false;
    RadioModel = s.model;
    RadioFamily = s.family;
    std::vector<std::string> numbers;
    for (int i = 0; i < NetworkNumberCount(s.model); ++i) numbers.push_back(std::to_string(i));
    fill(w.NetworkNumberComboBox, numbers);
    fill(w.RepeaterNetworkComboBox, numbers);
    std::vector<std::string> formats = {"8-N-1", "8-O-1", "8-E-1", "7-N-2", "8-E-2", "8-O-2"};
    if (s.protocol >= 0) formats.insert(formats.end(), {"7-N-2", "7-E-2", "7-O-2"});
    fill(w.SerialPortSettingsComboBox, formats);
    fill(w.FrequencyComboBox, FrequencyItems(s.model));
    fill(w.PowerComboBox, PowerItems(s.model));

    confirm(w.NetworkNumberComboBox, 3);
    confirm(w.RepeaterNetworkComboBox, 0);
    confirm(w.SerialPortSettingsComboBox, 0);
    confirm(w.FrequencyComboBox, 0);
    confirm(w.PowerComboBox, 1);
    confirm(w.RoamingModeComboBox, 0);
    confirm(w.ProtocolModeComboBox, 0);
    confirm(w.AccessModeComboBox, 0);
    confirm(w.RangeComboBox, 3);
    confirm(w.NumberofRemotesComboBox, 4);
    confirm(w.ReduntantTransmitComboBox, 0);
    confirm(w.BannerComboBox, 0);
    confirm(w.EscapeSeqComboBox, 0);
    confirm(w.BaseDCDComboBox, 0);
    w.BaudrateComboBox2->setCurrentText("9600");
    SetConfirmed(w.BaudrateComboBox2, 9600);
    confirmPosition(w.HopDurationTrackBar, 90);
    confirmPosition(w.TransmitDelayTrackBar, 2);
    confirmPosition(w.BaseSlotTrackBar, 10);
    confirmPosition(w.NetworkKeyUpDown, 100);
    confirmPosition(w.PacketRetryUpDown, 3);
    confirmPosition(w.MinimumPacketUpDown, 40);
    confirmPosition(w.MaximumPacketUpDown, 100);

    form->ShowUnitType(s.unitType);
    SetConfirmed(w.BasePanel, s.unitType);
    const bool repeaterMode = s.family == 2 && s.unitType >= 2;
    if (s.family != 2) w.PPRadioButton->setChecked(true);
    SetConfirmed(w.PPRadioButton, repeaterMode ? 0 : 1);
    SetConfirmed(w.PMRadioButton, repeaterMode ? 1 : 0);

    QRadioButton* protocols[] = {w.TransparentRadioButton, w.ModbusRadioButton,
                                 w.DNP3RadioButton};
    for (int i = 0; i < 3; ++i) {
      if (s.protocol == i) protocols[i]->setChecked(true);
      SetConfirmed(protocols[i], s.protocol < 0 ? -1 : s.protocol == i ? 1 : 0);
    }

    const bool baseSide = s.unitType == 1 || s.unitType == 3;
    for (QWidget* remoteOnly : std::initializer_list<QWidget*>{
             w.RoamingModeComboBox, w.TransmitDelayTrackBar, w.MinimumPacketUpDown,
             w.MinimumPacketEdit, w.RangeComboBox})
      remoteOnly->setEnabled(!baseSide);
    w.BaseSlotTrackBar->setEnabled(baseSide);
    w.NumberofRemotesComboBox->setEnabled(baseSide);
    for (QWidget* any : std::initializer_list<QWidget*>{w.PPRadioButton, w.PMRadioButton,
                                                        w.ProtocolModeComboBox, w.SendDataButton})
      any->setEnabled(true);
    for (QWidget* maximum : std::initializer_list<QWidget*>{
             w.MaximumPacketEdit, w.MaximumPacketLabel, w.MaximumPacketUpDown})
      maximum->setVisible(s.family == 2 && !baseSide);
    w.RepeaterNetworkComboBox->setVisible(repeaterMode);
    w.RepeaterNetworkLabel->setVisible(repeaterMode);
    w.BaseDCDComboBox->setVisible(baseSide && !repeaterMode);
    w.BaseDCDLabel->setVisible(baseSide && !repeaterMode);
    w.ModbusRadioButton->setVisible(s.protocol >= 0 && !repeaterMode);
    w.DNP3RadioButton->setVisible(s.protocol >= 0 && !repeaterMode);

    form->SessionActive = true;
    form->ChangeDisplay();
    ASSERT_FALSE(buttonsShown(*form)) << "the read radio shows no change";
  }

  std::unique_ptr<TForm1> form;
};
