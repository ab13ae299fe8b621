// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/SilentPassword.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// Stands between Qt's accessibility events and their receiver, replacing the text of non-echoing
// line edits with asterisks. MaskingHandler sorts the events and builds masked copies; Pass sends
// them on to the handler kept here, or to Qt's own route when this is null.
QAccessible::UpdateHandler previousHandler = nullptr;

// Any echo mode but Normal counts, NoEcho included; an event without a line edit as its object is
// passed on unchanged.
bool HidesItsText(const QAccessibleEvent& event) {
  const auto* box = qobject_cast<const QLineEdit*>(event.object());
  return box != nullptr && box->echoMode() != QLineEdit::Normal;
}

// The length is kept, so the positions in the events still fit the text.
QString Mask(const QString& text) { return QString(text.size(), QLatin1Char('*')); }

void Pass(QAccessibleEvent* event);

void MaskingHandler(QAccessibleEvent* event) {
  if (!HidesItsText(*event)) {
    Pass(event);
    return;
  }
  switch (event->type()) {
  case QAccessible::TextInserted: {
    const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
    QAccessibleTextInsertEvent masked(event->object(), inserted->changePosition(),
                                      Mask(inserted->textInserted()));
    Pass(&masked);
    return;
  }
  case QAccessible::TextRemoved: {
    const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
    QAccessibleTextRemoveEvent masked(event->object(), removed->changePosition(),
                                      Mask(removed->textRemoved()));
    Pass(&masked);
    return;
  }
  case QAccessible::TextUpdated: {
    const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
    // Letters turned into capitals change nothing that the box shows.
    if (updated->textRemoved().size() == updated->textInserted().size()) {
      return;
    }
    QAccessibleTextUpdateEvent masked(event->object(), updated->changePosition(),
                                      Mask(updated->textRemoved()), Mask(updated->textInserted()));
    Pass(&masked);
    return;
  }
  default:
    Pass(event);
    return;
  }
}

void Pass(QAccessibleEvent* event) {
  if (previousHandler != nullptr) {
    previousHandler(event);
    return;
  }
  // Qt's own way to the platform is taken only while no handler is
  // installed: step aside for this one event.
  QAccessible::installUpdateHandler(nullptr);
  // With MaskingHandler still installed, this call would come straight back to it and recurse
  // without end.
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(MaskingHandler);
}

} // namespace

// The static initialiser runs once however many boxes ask. A second installation would store
// MaskingHandler as its own previous handler, and Pass would then call it forever.
void SilencePasswordBoxes() {
  [[maybe_unused]] static const bool installed = [] {
    previousHandler = QAccessible::installUpdateHandler(MaskingHandler);
    return true;
  }();
}
