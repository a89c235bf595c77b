// SPDX-License-Identifier: Apache-2.0
#pragma once
// The start-up window: finds the radio on its own (which port, rate and character format),
// has it read, and offers Continue, Restart or the log. It knows the main window only through
// the host's callbacks.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "Discovery.h"
#include "PortReadout.h"
#include "RadioSearch.h"
#include "Session.h"

namespace Ui {
class TForm2;
}

// The window's modal results, as the main window reads them.
inline constexpr int kBootupContinue = 1;
inline constexpr int kBootupCancel = 2;
inline constexpr int kBootupRestart = 3;

// What the start-up window asks of the program around it, always on the user-interface thread.
struct BootupHost {
  // Reads qlwizard.dat into the session's line settings and the program's choices; true when it
  // named a port.
  std::function<bool()> loadSetup = [] { return false; };
  std::function<void()> saveSetup = [] {};
  // The saved port ("COMn"), rate (0 none), data bits and the rate list's texts.
  std::function<QString()> savedPort = [] { return QString(); };
  std::function<uint32_t()> savedRate = [] { return 0u; };
  std::function<int()> savedDataBits = [] { return 8; };
  std::function<uint8_t()> savedParity = [] { return uint8_t{0}; };
  std::function<std::vector<std::string>()> rateList = [] { return std::vector<std::string>(); };
  // Options, "Comm Bootup": ports without DSR and CTS are not scanned.
  std::function<bool()> dropSilentPorts = [] { return false; };
  // No saved setup: the port list starts over at the first entry with an empty text.
  std::function<void()> forgetPortChoice = [] {};
  // The port list's entry for port n (1..9): "COMn-OK" or "COMn-N/A".
  std::function<void(int n, const QString& text)> showPort = [](int, const QString&) {};
  // The radio answered: the port's name and the banner (the reply up to its first CR).
  std::function<void(const QString& port, const QString& banner)> radioFound =
      [](const QString&, const QString&) {};
  std::function<ReadoutResult(const ReadoutProgress&)> readParameters = [](const ReadoutProgress&) {
    return ReadoutResult{};
  };
  // The port with its format as the read-out left it ("COM1 (8-N-1)").
  std::function<QString()> portText = [] { return QString(); };
  // Continue: the main window shows its pages.
  std::function<void()> showPages = [] {};
  // The program cannot go on (no receive thread).
  std::function<void()> endProgram = [] {};
  // The window's session: the search works on its port and leaves the radio found open there.
  Session* session = nullptr;
};

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(BootupHost host, QWidget* parent = nullptr);
  ~TForm2() override;

  // The window's own controls; tests reach them here, nothing else does.
  Ui::TForm2* uiForTests() const { return ui; }
  // Set by Cancel, cleared by Restart; the scan and the read-out look at it between steps (the
  // scan on the session's worker).
  std::atomic<bool> CancelRequested{false};

  // The whole start-up sequence; runs once each time the window is shown. The scan and the
  // read-out run on the session's worker while the window's events go on.
  void SetupBar();
  void Reset();
  // Acts on the caption of CancelButton: "Cancel", "Restart" or "Continue".
  void CloseProgram();

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  Ui::TForm2* ui;
  void step();
  void setStatus(const QString& text);
  void offerRestart();
  void showUnopenedPorts();
  void showPortTable(const QString& ports);
  void showPortProgress(int index, const PortProgress& progress);
  bool readParameters();
  void showReadout(const ReadoutResult& result);
  void cancelReadout(bool headline, int waitMs);
  void reportFound(const FoundRadio& found);
  SearchEnd searchPorts(FoundRadio& found);
  DiscoveryLink discoveryLink();
  SearchLink searchLink();
  void prepareStage(SearchStage stage, const QString& ports);
  CommPort& port() { return host_.session->port(); }

  BootupHost host_;
  SearchInputs search_;
  bool secondPass_ = false;  // the radio was found at the other word length
  QStringList unopened_;
  bool setupQueued_ = false;
};
