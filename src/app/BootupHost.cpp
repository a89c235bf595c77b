// What the start-up window asks of the main window: the saved setup, the terminal page's port
// and rate lists, the banner, the read-out and the pages.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "Bootup.h"
#include "Main.h"
#include "RuvUruPage.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

BootupHost TForm1::bootupHost() {
  BootupHost h;
  auto* t = RuvUru->ui;
  h.loadSetup = [this] { return LoadSetup(); };
  h.saveSetup = [this] { ui->SaveSettings->trigger(); };
  h.savedPort = [t] { return t->CommPortComboBox->currentText(); };
  h.savedRate = [t] { return t->BaudRateComboBox->property("tag").toUInt(); };
  h.savedDataBits = [t] { return t->DataBitComboBox->property("tag").toInt(); };
  h.savedParity = [t] { return static_cast<uint8_t>(t->ParityComboBox->property("tag").toUInt()); };
  h.rateList = [t] {
    std::vector<std::string> rates;
    for (int i = 0; i < t->BaudRateComboBox->count(); ++i)
      rates.push_back(t->BaudRateComboBox->itemText(i).toStdString());
    return rates;
  };
  h.dropSilentPorts = [this] { return ui->CommBootup->isChecked(); };
  h.forgetPortChoice = [t] {
    t->CommPortComboBox->setCurrentIndex(0);
    t->CommPortComboBox->setEditText("");
    t->DataBitComboBox->setProperty("tag", 8);
    t->DataBitComboBox->setCurrentText("8");
  };
  h.showPort = [t](int n, const QString& text) { t->CommPortComboBox->setItemText(n - 1, text); };
  h.radioFound = [this, t](const QString& port, const QString& banner) {
    StatusBar1->setPanelText(5, banner);
    t->CommPortComboBox->setEditText(port);
  };
  h.readParameters = [this](const ReadoutProgress& p) { return ReadRadioParameters(p); };
  h.portText = [this] { return ui->StaticTextCommPort->text(); };
  h.showPages = [this] {
    ui->GroupBox1->show();
    ui->StaticText10->setText("");
    ui->PageControl1->show();
  };
  h.endProgram = [this] { close(); };
  return h;
}
