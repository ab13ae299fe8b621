// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled group of radio buttons, one for each item, in one column spread
// evenly over the group. itemIndex is the chosen item, or −1 while none is.
// The user can choose but never go back to none. The group is one Tab stop:
// the chosen item, or the first one, unchosen, while none is.
class RadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
  explicit RadioGroup(QWidget* parent = nullptr);

  QStringList items() const { return m_items; }
  // Makes new buttons, named "item0", "item1"…; the choice stays if it still exists.
  void setItems(const QStringList& items);

  int itemIndex() const { return m_itemIndex; }
  // −1 (or any negative index) clears the choice. An index past the items
  // changes nothing yet and is chosen once setItems() brings enough of them,
  // as a form sets the index before the items.
  void setItemIndex(int index);

signals:
  void itemIndexChanged(int index);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void chosen(int index, bool checked);
  void placeButtonsInTabOrder();
  void updateTabStops();
  void layOutButtons();

  QStringList m_items;
  int m_itemIndex = -1;
  int m_pendingIndex = -1;
  QButtonGroup* m_group;
  QList<QRadioButton*> m_buttons;
};
