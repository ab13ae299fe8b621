// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMessageBox>
#include <QtGlobal>

namespace {

class WindowAccessible : public QAccessibleWidget {
public:
  WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
  }
};

bool HasOwnMessageBoxAccessible() {
  // Qt reads a message box's text to a screen reader since 6.5; its own
  // interface is better than a plain dialog's there.
  return QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);
}

QAccessibleInterface* WindowAccessibleFactory(const QString& className, QObject* object) {
  // Called for each class up the hierarchy: answer only for the object's own
  // class, before Qt's factory answers for a base class.
  if (!object->isWidgetType() || className != QLatin1String(object->metaObject()->className())) {
    return nullptr;
  }
  auto* widget = static_cast<QWidget*>(object);
  if (!widget->isWindow()) {
    return nullptr;
  }
  if (qobject_cast<QDialog*>(widget) != nullptr) {
    if (HasOwnMessageBoxAccessible() && qobject_cast<QMessageBox*>(widget) != nullptr) {
      return nullptr;
    }
    return new WindowAccessible(widget, QAccessible::Dialog);
  }
  if (widget->windowType() == Qt::Window &&
      widget->metaObject()->superClass() == &QWidget::staticMetaObject) {
    return new WindowAccessible(widget, QAccessible::Window);
  }
  return nullptr;
}

} // namespace

void InstallWindowAccessibility() {
  [[maybe_unused]] static const bool installed = [] {
    QAccessible::installFactory(WindowAccessibleFactory);
    return true;
  }();
}
