// SPDX-License-Identifier: Apache-2.0
// Field editors: the track bars with their displays, the numeric edits with their up-downs and
// keystroke filters, and the baud-rate check.
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <functional>

#include "ConfirmedValue.h"
#include "FieldEditing.h"
#include "Main.h"
#include "MessageBox.h"
#include "RadioIdentity.h"
#include "Translations.h"
#include "ui_Main.h"

namespace {
// Hands every key press of an edit to its filter; a false answer swallows the key.
class KeyPressFilter : public QObject {
 public:
  KeyPressFilter(QObject* parent, std::function<bool(QKeyEvent*)> filter)
      : QObject(parent), filter_(std::move(filter)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    return !filter_(static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(QKeyEvent*)> filter_;
};

// The character a key types, 0 for keys that type none (moving, deleting forward, changing
// focus): those are not the filters' business.
char32_t TypedCharacter(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace) return kBackspace;
  // Shortcuts (copy, paste, select all) and keys that type a control character (Enter, Escape,
  // Tab) are the edit's own business.
  if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return 0;
  const QList<uint> text = event->text().toUcs4();
  if (text.isEmpty() || text.front() < 0x20 || text.front() == 0x7F) return 0;
  return text.front();
}

QString Decimal(int value) { return QString::number(value); }

bool FilterNumericKey(NumericField field, QLineEdit* edit, const Setting& confirmed, char32_t key) {
  if (key == 0) return true;
  const NumericEditRule rule = RuleFor(field);
  const EditState state{edit->text().toStdString(), edit->cursorPosition(), edit->selectionStart(),
                        static_cast<int>(edit->selectedText().size())};
  switch (DecideTypedKey(state, key, rule.limit)) {
    case KeyDecision::Pass: return true;
    case KeyDecision::RefuseNotDigit:
      ShowMessage(TranslatedMessage(rule.notDigitMessage), TranslatedMessage(rule.caption), MB_OK);
      if (confirmed.read) edit->setText(Decimal(confirmed.confirmed));
      return false;
    case KeyDecision::RefuseOverLimit:
      ShowMessage(TranslatedMessage(rule.overLimitMessage), TranslatedMessage(rule.caption), MB_OK);
      return false;
  }
  return false;
}

// The up-down follows a readable text; a number beyond the up-down's range is pulled into it,
// in the text as well, so the edit always shows the value that apply sends.
void FollowEditText(QLineEdit* edit, QSpinBox* upDown) {
  bool readable = false;
  const int typed = edit->text().toInt(&readable);
  if (!readable) return;
  const int value = std::clamp(typed, upDown->minimum(), upDown->maximum());
  upDown->setValue(value);
  if (value != typed) edit->setText(Decimal(value));
}

void FollowUpDown(QLineEdit* edit, int value) {
  bool readable = false;
  if (edit->text().toInt(&readable) != value || !readable) edit->setText(Decimal(value));
}

// The up-downs stand beside their edits as a pair of arrows; the number shows in the edit.
void ShowArrowsOnly(QSpinBox* upDown) {
  upDown->setFocusPolicy(Qt::NoFocus);
  if (auto* inner = upDown->findChild<QLineEdit*>()) inner->setVisible(false);
}
}  // namespace

void TForm1::connectFieldEditors() {
  Ui::TForm1& u = *ui;
  for (QLineEdit* display : {u.TransmitDelayEdit, u.BaseSlotEdit, u.HopDurationEdit})
    display->setFocusPolicy(Qt::ClickFocus);
  connect(u.TransmitDelayTrackBar, &QSlider::valueChanged, this, [this] { ChangeTransmitDelay(); });
  connect(u.BaseSlotTrackBar, &QSlider::valueChanged, this, [this] { ChangeBaseSlot(); });
  connect(u.HopDurationTrackBar, &QSlider::valueChanged, this, [this] { ChangeHopDuration(); });

  struct Pair {
    QLineEdit* edit;
    QSpinBox* upDown;
    bool (TForm1::*filter)(char32_t);
  };
  const Pair pairs[] = {
      {u.NetworkKeyEdit, u.NetworkKeyUpDown, &TForm1::ChangeNetworkKey},
      {u.MinimumPacketEdit, u.MinimumPacketUpDown, &TForm1::ChangeMinimumPacket},
      {u.PacketRetryEdit, u.PacketRetryUpDown, &TForm1::ChangePacketRetry},
      {u.MaximumPacketEdit, u.MaximumPacketUpDown, &TForm1::MaximumPacketEditKeyPress}};
  for (const Pair& p : pairs) {
    ShowArrowsOnly(p.upDown);
    QLineEdit* edit = p.edit;
    QSpinBox* upDown = p.upDown;
    connect(upDown, &QSpinBox::valueChanged, edit, [edit](int v) { FollowUpDown(edit, v); });
    connect(edit, &QLineEdit::textChanged, this, [this, edit, upDown] {
      FollowEditText(edit, upDown);
      ChangeDisplay();
    });
    // An emptied edit shows the up-down's number again when the user leaves it.
    connect(edit, &QLineEdit::editingFinished, edit,
            [edit, upDown] { FollowUpDown(edit, upDown->value()); });
    auto filter = p.filter;
    edit->installEventFilter(new KeyPressFilter(edit, [this, upDown, filter](QKeyEvent* e) {
      // Up and down arrows in the edit step its up-down.
      if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        upDown->stepBy(e->key() == Qt::Key_Up ? 1 : -1);
        return false;
      }
      return (this->*filter)(TypedCharacter(e));
    }));
  }
  connect(u.BaudrateComboBox2, &QComboBox::activated, this, [this] { CheckBaudrate(); });
}

void TForm1::ChangeTransmitDelay() {
  ui->TransmitDelayEdit->setText(QString::fromStdString(TransmitDelayText(
      ui->TransmitDelayTrackBar->value(), ui->HopDurationTrackBar->value(), Config.RadioModel)));
  ChangeDisplay();
}

void TForm1::ChangeBaseSlot() {
  ui->BaseSlotEdit->setText(QString::fromStdString(BaseSlotText(ui->BaseSlotTrackBar->value())));
  ChangeDisplay();
}

void TForm1::ChangeHopDuration() {
  const int hop = ui->HopDurationTrackBar->value();
  ui->HopDurationEdit->setText(QString::fromStdString(HopDurationText(hop, Config.RadioModel)));
  // A transmit delay the bar cannot show keeps saying so.
  if (!transmitDelayOutside())
    ui->TransmitDelayEdit->setText(QString::fromStdString(
        TransmitDelayTextForHop(ui->TransmitDelayTrackBar->value(), hop, Config.RadioModel)));
  ChangeDisplay();
}

bool TForm1::ChangeNetworkKey(char32_t key) {
  return FilterNumericKey(NumericField::NetworkKey, ui->NetworkKeyEdit, Config.networkKey, key);
}

bool TForm1::ChangeMinimumPacket(char32_t key) {
  return FilterNumericKey(NumericField::MinimumPacket, ui->MinimumPacketEdit, Config.minimumPacket,
                          key);
}

bool TForm1::ChangePacketRetry(char32_t key) {
  return FilterNumericKey(NumericField::PacketRetry, ui->PacketRetryEdit, Config.packetRetry, key);
}

bool TForm1::MaximumPacketEditKeyPress(char32_t key) {
  return FilterNumericKey(NumericField::MaximumPacket, ui->MaximumPacketEdit, Config.maximumPacket,
                          key);
}

void TForm1::CheckBaudrate() {
  QComboBox* combo = ui->BaudrateComboBox2;
  const std::string refusal = BaudrateRefusal(Config.RadioModel, combo->currentText().toStdString(),
                                              Config.protocolSupported());
  if (!refusal.empty()) {
    ShowMessage(TranslatedMessage(QString::fromStdString(refusal)),
                TranslatedMessage(kBaudrateErrorCaption), MB_OK);
    // Back to the radio's rate (1200 is the list's first item: one item up would be none).
    combo->setCurrentIndex(combo->findText(QString::number(Config.baudRate.confirmed)));
  }
  ChangeDisplay();
}
