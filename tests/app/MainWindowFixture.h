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
#include "Preferences.h"
#include "RadioIdentity.h"
#include "ui_Main.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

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
    Prefs = Preferences{};
  }
  Ui::TForm1& u() { return *form->uiForTests(); }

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
    const bool one = !f.uiForTests()->ApplySettingsButton1->isHidden();
    if (one == f.uiForTests()->ApplySettingsButton2->isHidden() ||
        one == f.uiForTests()->ApplySettingsButton3->isHidden())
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

  // A radio as a read-out leaves it: every parameter read, shown on the pages, nothing changed.
  static RadioConfig ReadRecord(const RadioSetup& s) {
    RadioConfig c;
    c.RadioModel = s.model;
    c.RadioFamily = s.family;
    c.identityRead = true;
    c.configMode = true;
    c.routerRead = true;
    c.networkNumber.take(3);
    c.repeaterNetwork.take(0);
    c.serialPortSettings.take(0);
    c.frequency.take(0);
    c.power.take(1);
    c.roamingMode.take(0);
    if (s.family == 1) c.protocolMode.take(0), c.redundantTransmit.take(0);
    c.protocolModeText = "Mode 00";
    if (s.family == 2) c.accessMode.take(0);
    c.range.take(3);
    c.numberofRemotes.take(4);
    c.banner.take(0);
    c.escapeSeq.take(0);
    c.baseDCD.take(0);
    c.confirmedBaudRate = 9600;
    c.baudRateText = "9600";
    c.hopDuration.take(90);
    c.transmitDelay.take(2);
    c.baseSlot.take(10);
    c.networkKey.take(100);
    c.packetRetry.take(3);
    c.minimumPacket.take(40);
    c.maximumPacket.take(100);
    c.unitType.take(s.unitType);
    const bool repeaterMode = s.family == 2 && s.unitType >= 2;
    c.confirmedPointPoint = repeaterMode ? 0 : 1;
    c.confirmedPointMultiPoint = repeaterMode ? 1 : 0;
    c.pointPointChecked = !repeaterMode;
    c.pointMultiPointChecked = repeaterMode;
    const int flags[] = {s.protocol == 0, s.protocol == 1, s.protocol == 2};
    c.confirmedTransparent = s.protocol < 0 ? -1 : flags[0];
    c.confirmedModbus = s.protocol < 0 ? -1 : flags[1];
    c.confirmedDnp3 = s.protocol < 0 ? -1 : flags[2];
    c.transparentChecked = s.protocol == 0;
    c.modbusChecked = s.protocol == 1;
    c.dnp3Checked = s.protocol == 2;
    return c;
  }

  void readRadio(const RadioSetup& s) {
    Prefs.FullShow = 3;  // every optional control offered
    form->Config = ReadRecord(s);
    form->ShowReadout(ReadoutResult{});
    Prefs = Preferences{};
    form->Config.SessionActive = true;
    form->ChangeDisplay();
    ASSERT_FALSE(buttonsShown(*form)) << "the read radio shows no change";
  }

  std::unique_ptr<TForm1> form;
};
