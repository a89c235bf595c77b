// SPDX-License-Identifier: Apache-2.0
#pragma once
// The About box: product, version, the maker's link, and a description of the computer that
// the start-up log carries too.
#include <QDialog>

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
  ~TAboutForm() override;

  // The window's own controls; tests reach them here, nothing else does.
  Ui::TAboutForm* uiForTests() const { return ui; }

  // The two lines the start-up log begins with: the product name and its version.
  QString ProductLine() const;
  QString VersionLine() const;
  // "Folder: " and the current directory, where init.ini, qlwizard.dat and logfile.dat live.
  QString FolderLine() const;
  // The operating-system report, or "0" when the system cannot be described.
  QString GetSystemReport() const;

  void OnBootup();
  void ShowHardwareInfo();
  void ShowFolder();
  void LaunchBrowser();
  void CloseProgram();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Ui::TAboutForm* ui;
};
