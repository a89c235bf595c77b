// SPDX-License-Identifier: Apache-2.0
#pragma once
// The find dialog: a text and "Find Next". Only forward, case-sensitive search is offered.
#include <QDialog>

class QLineEdit;

class TextFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TextFindDialog(QWidget* parent = nullptr);
  QString findText() const;

 signals:
  void findNext(const QString& text);

 private:
  QLineEdit* text_;
};
