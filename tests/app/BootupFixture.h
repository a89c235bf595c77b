// SPDX-License-Identifier: Apache-2.0
#pragma once
// The start-up window over a fresh main window, from the default preferences and line
// settings. Every "sim" port of a test is a simulated radio unless the test silences it.
// A test that needs other preferences sets them before calling SetUp: the windows read them
// as they are built.
#include <QPushButton>
#include <memory>

#include "Bootup.h"
#include "Main.h"
#include "PortFixture.h"
#include "PrefsGuard.h"
#include "SimRadioPeer.h"
#include "ui_Bootup.h"

struct BootupFixture : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  void SetUp() override {
    PortFixture::SetUp();
    SimLink::resetAll();
    link = nullptr;
    SimLink::setPeerFactory(MakeSimRadio);
    main = std::make_unique<TForm1>();
    form = std::make_unique<TForm2>(main->bootupHost());
  }
  void TearDown() override {
    form.reset();
    main.reset();
    PortFixture::TearDown();
  }
  // A port that exists, with DSR and CTS on, where nothing answers.
  static void silentPort(const std::string& name) {
    auto l = SimLink::forPort(name);
    l->setPeer(std::make_shared<RecordingPeer>());
    l->setLines({true, true, false});
  }
  // Shows the window and processes events until the scan has come to rest.
  void runScan(int ms = 20000) {
    form->show();
    ASSERT_TRUE(WaitUntil([this] { return state() != "Cancel" || form->isHidden(); }, ms))
        << "status: " << status().toStdString();
  }
  // The main window's session: its port and line settings.
  CommPort& port() { return main->session().port(); }
  CommSettingsRecord& settings() { return main->session().CommSettings(); }
  QString state() const { return form->uiForTests()->CancelButton->text(); }
  QString status() const { return form->uiForTests()->StatusBar1->panelText(0); }
  std::unique_ptr<TForm1> main;
  std::unique_ptr<TForm2> form;
};
