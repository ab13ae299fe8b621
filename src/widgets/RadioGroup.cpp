// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RadioGroup.h"
#include "widgets/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int SideMargin = 8;
constexpr int BottomMargin = 2;

// An item as a screen reader meets it. Qt's own interface names the group
// box as each button's label, and a reader that has just spoken the group
// would speak its name again before each button; the group's name comes once,
// from the group itself.
class ItemAccessible : public QAccessibleWidget {
public:
  explicit ItemAccessible(QRadioButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
      return button()->text();
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
  }

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
  relations(QAccessible::Relation match) const override {
    auto relations = QAccessibleWidget::relations(match);
    const QAccessibleInterface* group = parent();
    relations.removeIf([group](const auto& relation) {
      return relation.first == group && (relation.second & QAccessible::Label);
    });
    return relations;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (button()->isEnabled()) {
      names << toggleAction();
    }
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      if (button()->isEnabled()) {
        button()->click();
      }
      return;
    }
    QAccessibleWidget::doAction(action);
  }

private:
  QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

// An item takes a click anywhere on its row, not only on its circle and
// caption: a click beside a short caption would otherwise focus the item
// without choosing it.
class ItemButton : public QRadioButton {
public:
  ItemButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Only a group's own items: every other radio button keeps Qt's interface.
QAccessibleInterface* MakeItemAccessible(QRadioButton* button) {
  return qobject_cast<RadioGroup*>(button->parent()) != nullptr ? new ItemAccessible(button)
                                                                : nullptr;
}

} // namespace

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this)) {
  InstallAccessibleFactory<QRadioButton, MakeItemAccessible>();
  m_group->setExclusive(true);
  connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::chosen);
}

void RadioGroup::setItems(const QStringList& items) {
  // As many items as before: the same buttons take the new captions, and keep
  // their place in the window's focus chain and their check.
  if (items.size() == m_buttons.size()) {
    m_items = items;
    for (int index = 0; index < m_items.size(); ++index) {
      m_buttons.at(index)->setText(m_items.at(index));
    }
    return;
  }
  const int previous = m_itemIndex;
  qDeleteAll(m_buttons);
  m_buttons.clear();
  m_items = items;
  for (int index = 0; index < m_items.size(); ++index) {
    auto* button = new ItemButton(m_items.at(index), this);
    button->setObjectName(QStringLiteral("item%1").arg(index));
    m_buttons.append(button);
    m_group->addButton(button, index);
  }
  placeButtonsInTabOrder();

  const int wanted = m_pendingIndex >= 0 ? m_pendingIndex : previous;
  m_itemIndex = wanted < m_items.size() ? wanted : -1;
  if (m_itemIndex >= 0) {
    m_pendingIndex = -1;
    m_buttons.at(m_itemIndex)->setChecked(true);
  }
  updateTabStops();
  layOutButtons();
  for (QRadioButton* button : std::as_const(m_buttons)) {
    button->show();
  }
  if (m_itemIndex != previous) {
    emit itemIndexChanged(m_itemIndex);
  }
}

void RadioGroup::setItemIndex(int index) {
  index = std::max(index, -1);
  // uic sets the items last, as they are translated: an index that comes
  // first waits for them.
  m_pendingIndex = index < m_buttons.size() ? -1 : index;
  if (index >= m_buttons.size() || index == m_itemIndex) {
    return;
  }
  if (index >= 0) {
    m_buttons.at(index)->setChecked(true); // chosen() takes it from here
    return;
  }
  // An exclusive group keeps its checked button; only a non-exclusive one lets it go.
  m_group->setExclusive(false);
  m_buttons.at(m_itemIndex)->setChecked(false);
  m_group->setExclusive(true);
  m_itemIndex = -1;
  updateTabStops();
  emit itemIndexChanged(-1);
}

void RadioGroup::chosen(int index, bool checked) {
  if (!checked || index == m_itemIndex) {
    return;
  }
  m_pendingIndex = -1;
  m_itemIndex = index;
  updateTabStops();
  emit itemIndexChanged(index);
}

void RadioGroup::placeButtonsInTabOrder() {
  // New widgets join the end of the window's focus chain, wherever the group
  // sits in it; the buttons belong right after the group. setTabOrder() ignores
  // a widget without focus, hence the group's passing focus policy.
  const Qt::FocusPolicy policy = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  QWidget* previous = this;
  for (QRadioButton* button : std::as_const(m_buttons)) {
    setTabOrder(previous, button);
    previous = button;
  }
  setFocusPolicy(policy);
}

void RadioGroup::updateTabStops() {
  // The group is one Tab stop: the chosen button, or the first while none is,
  // so that a keyboard can reach a group that still waits for its choice.
  // Focus alone chooses nothing; arrow keys move among the buttons (choosing
  // as they go once a choice is made) and Space chooses.
  const int stop = m_itemIndex >= 0 ? m_itemIndex : 0;
  for (int index = 0; index < m_buttons.size(); ++index) {
    m_buttons.at(index)->setFocusPolicy(index == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  layOutButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    layOutButtons();
  }
}

void RadioGroup::layOutButtons() {
  if (m_buttons.isEmpty()) {
    return;
  }
  // The client area runs from below the caption to just above the bottom edge,
  // cut into equal slots with a button centred in each.
  const int top = fontMetrics().height();
  const int slot = std::max(height() - BottomMargin - top, 0) / int(m_buttons.size());
  const int buttonWidth = std::max(width() - 2 * SideMargin, 0);
  for (int index = 0; index < m_buttons.size(); ++index) {
    QRadioButton* button = m_buttons.at(index);
    const int buttonHeight = button->sizeHint().height();
    button->setGeometry(SideMargin, top + index * slot + (slot - buttonHeight) / 2, buttonWidth,
                        buttonHeight);
  }
}
