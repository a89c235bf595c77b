// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manual port dialog ("Comm Port Settings"): the user names the port and its line settings,
// one wake-up checks for a radio there (no scan) and the read-out follows; with Auto Detect
// TRUE the start-up window's scan runs instead. It knows the main window only through the
// host's callbacks.
#include <QDialog>
#include <QString>
#include <functional>

#include "PanelStatusBar.h"
#include "PortReadout.h"
#include "Session.h"

namespace Ui {
class TCommPortSet;
}

struct CommPortSetHost {
  // Reads qlwizard.dat into the session's line settings and the program's choices; false when it
  // could not.
  std::function<bool()> loadSetup = [] { return false; };
  std::function<void()> hideApplyButtons = [] {};
  // Auto Detect: the start-up window's scan behind the hidden main window; false when the user
  // cancelled it there (the main window is shown again without a radio).
  std::function<bool()> autoDetect = [] { return false; };
  // The radio answered: the port's name and the banner (the reply up to its first CR).
  std::function<void(const QString& port, const QString& banner)> radioFound =
      [](const QString&, const QString&) {};
  std::function<void()> enableParameters = [] {};
  std::function<ReadoutResult(const ReadoutProgress&)> readParameters = [](const ReadoutProgress&) {
    return ReadoutResult{};
  };
  // The radio was read: it becomes the session's radio, as after a start-up.
  std::function<void()> connected = [] {};
  // The window's session, whose port the dialog opens and wakes the radio on.
  Session* session = nullptr;
};

class TCommPortSet : public QDialog {
  Q_OBJECT
 public:
  explicit TCommPortSet(CommPortSetHost host, QWidget* parent = nullptr);
  ~TCommPortSet() override;

  // The window's own controls; tests reach them here, nothing else does.
  Ui::TCommPortSet* uiForTests() const { return ui; }
  PanelStatusBar* StatusBar1;

  // Shows the dialog modally. The IORadio and SEM radios listen at 38400 8-N-1 only: those
  // settings are preset and locked.
  int Open();
  // Auto Detect chosen: TRUE locks the port and line settings, FALSE frees them.
  void ChangeBootup();
  // OK: the check for a radio, or the scan with Auto Detect TRUE.
  void CheckForRadio();
  void CloseForm();

 private:
  Ui::TCommPortSet* ui;
  void checkPort();
  void setStatus(const QString& text);
  CommPort& port() { return host_.session->port(); }

  CommPortSetHost host_;
  bool fixedLine_ = false;
};
