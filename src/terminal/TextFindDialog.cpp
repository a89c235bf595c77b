// SPDX-License-Identifier: Apache-2.0
#include "TextFindDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// The line edit and button are given the dialog as parent, so Qt deletes them with it.
TextFindDialog::TextFindDialog(QWidget* parent) : QDialog(parent), text_(new QLineEdit(this)) {
  setWindowTitle(tr("Find"));
  auto* next = new QPushButton(tr("Find Next"), this);
  // As the default button, it is clicked by Enter in the text field.
  next->setDefault(true);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(next);
  // The signal carries the field's text as it is at the click, and the dialog stays open for the
  // next search.
  connect(next, &QPushButton::clicked, this, [this] { emit findNext(text_->text()); });
}

QString TextFindDialog::findText() const { return text_->text(); }
