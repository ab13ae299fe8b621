#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// Gives a TStringGrid its accessible table, whose cells are created on demand
// and owned by the table.
QAccessibleInterface* stringGridAccessibleFactory(const QString& className, QObject* object);
