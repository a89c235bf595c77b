// SPDX-License-Identifier: Apache-2.0
#include "Dx.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// One radio item of the dialog: its label and the DX offset it stands for, -1 for the item that
// needs no DX.
struct Band {
  const char* text;
  int offset;
};
constexpr Band kBands[] = {{QT_TRANSLATE_NOOP("TDXRange", " 0  -  1  mile (DX not Required)"), -1},
                           {QT_TRANSLATE_NOOP("TDXRange", " 1  -  6  miles"), 0},
                           {QT_TRANSLATE_NOOP("TDXRange", " 6  - 12 miles"), 64},
                           {QT_TRANSLATE_NOOP("TDXRange", "12 - 18 miles"), 128},
                           {QT_TRANSLATE_NOOP("TDXRange", "18 - 24 miles"), 192}};
}  // namespace

// Example: item 2 gives 64. An id outside the five items, such as the -1 of a group with nothing
// checked, gives -1.
int DXOffsetOf(int item) {
  return item >= 0 && item < static_cast<int>(std::size(kBands)) ? kBands[item].offset : -1;
}

TDXRange::TDXRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(tr("DXRange"));
  setFixedSize(294, 221);
  // Centres the fixed-size dialog on the primary screen's free area; without a screen it keeps its
  // default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  auto* text = new QLabel(tr("Please Select the Correct Range"), this);
  text->setAlignment(Qt::AlignHCenter);
  text->setGeometry(0, 8, width(), 20);

  DXRadioGroup = new QGroupBox(tr("Range Settings"), this);
  DXRadioGroup->setObjectName("DXRadioGroup");
  DXRadioGroup->setGeometry(12, 32, 270, 140);
  auto* layout = new QVBoxLayout(DXRadioGroup);
  items = new QButtonGroup(this);
  for (int i = 0; i < static_cast<int>(std::size(kBands)); ++i) {
    auto* item = new QRadioButton(tr(kBands[i].text), DXRadioGroup);
    // Each button's id is its index in kBands, which DXOffsetOf needs to map it to its offset.
    items->addButton(item, i);
    layout->addWidget(item);
  }
  // The first item starts checked, so once shown, Tag reads -1 until another item is clicked.
  items->button(0)->setChecked(true);
  // idClicked fires only on clicks, not on setChecked, so showEvent also sets Tag.
  connect(items, &QButtonGroup::idClicked, this, [this] { ChangeDXOffset(); });

  Button1 = new QPushButton(tr("OK"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(110, 184, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TDXRange::ChangeDXOffset() { Tag = DXOffsetOf(items->checkedId()); }

// The group takes the focus first, which sets the offset of the item that stands selected.
void TDXRange::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ChangeDXOffset();
  if (QAbstractButton* selected = items->checkedButton()) selected->setFocus();
}
