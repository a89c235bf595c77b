// SPDX-License-Identifier: Apache-2.0
#pragma once
// A status bar of fixed panels addressed by index, as the indicator bars use them.
#include <QLabel>
#include <QStatusBar>
#include <vector>

class PanelStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit PanelStatusBar(QWidget* parent = nullptr);
  void setPanelCount(int count);
  int panelCount() const { return static_cast<int>(panels_.size()); }
  QString panelText(int index) const;
  void setPanelText(int index, const QString& text);

 private:
  std::vector<QLabel*> panels_;
};
