// SPDX-License-Identifier: Apache-2.0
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
#include "PrefsGuard.h"
#include "RadioIdentity.h"
#include "ReadRadio.h"
#include "WaitUntil.h"
#include "ui_Main.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

using RadioSetup = RadioShape;

class MainWindowFixture : public testing::Test {
 protected:
  PrefsGuard prefs;
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->show();
  }
  void TearDown() override { form.reset(); }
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
    return WaitUntil(done, ms);
  }

  // A radio as a read-out leaves it, shown on the pages: every control holds a value.
  static RadioConfig ReadRecord(const RadioSetup& s) {
    return ReadRadio(s, [](RadioConfig& c) {
      c.repeaterNetwork.take(0);
      c.serialPortSettings.take(0);
      c.range.take(3);
    });
  }

  void readRadio(const RadioSetup& s) {
    {
      const PrefsGuard shown;
      Prefs.FullShow = 3;  // every optional control offered
      form->Config = ReadRecord(s);
      form->ShowReadout(ReadoutResult{});
    }
    form->Config.SessionActive = true;
    form->ChangeDisplay();
    ASSERT_FALSE(buttonsShown(*form)) << "the read radio shows no change";
  }

  std::unique_ptr<TForm1> form;
};
