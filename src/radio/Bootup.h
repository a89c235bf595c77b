#pragma once
// The start-up window: finds the radio on its own (which port, rate and character format),
// hands the open port to the parameter read-out, and offers Continue, Restart or the log.
#include <QDialog>
#include <QString>

#include "ParameterReadout.h"

namespace Ui {
class TForm2;
}
class TForm1;
class QComboBox;

// The window's modal results, as the main window reads them.
inline constexpr int kBootupContinue = 1;
inline constexpr int kBootupCancel = 2;
inline constexpr int kBootupRestart = 3;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(TForm1* mainWindow, QWidget* parent = nullptr);
  ~TForm2() override;

  Ui::TForm2* ui;
  // Set by Cancel, cleared by Restart; the scan and the read-out look at it between steps.
  bool CancelRequested = false;

  // The whole start-up sequence; runs once each time the window is shown.
  void SetupBar();
  void Reset();
  // Acts on the caption of CancelButton: "Cancel", "Restart" or "Continue".
  void CloseProgram();

  // Port lists are texts of port digits '1'..'9', in the order they are to be tried.
  QString BuildPortList(QString list, bool setupLoaded);
  QString CheckModemLines(QString list);
  void LogPortList(const QString& list);
  bool ScanBaudRates(const QString& list, int dataBits);

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void step();
  void setStatus(const QString& text);
  void offerRestart();
  bool readParameters();
  void showReadout(const ReadoutResult& result);
  void cancelReadout(bool headline, int waitMs);
  bool scanPort(const QString& name, int dataBits);
  bool tryRate(const QString& name);
  void reportFound(const QString& name, const std::string& reply);
  QComboBox* portBox() const;

  TForm1* main_;
  bool setupQueued_ = false;
};
