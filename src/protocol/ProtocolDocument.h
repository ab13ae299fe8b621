// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

// The protocol's words, its title and file name among them.
#include "protocol/ProtocolWords.h"

class QPageSize;
class QPagedPaintDevice;

// Paints the protocol's words onto the device's pages, in whatever page size and
// margins the device has: the title, the student and the date, a table of all
// runs and one of the self-check attempts, then each run as one block that
// never breaks across pages (its conditions and readings, its C(t) plot
// beside them where the width allows and below them where not, the blanks
// for its order and k), then the blanks for E; each page numbered at its
// foot. The plots are drawn as lines and text, not pasted as pictures, so
// they stay sharp at any zoom. Answers false when the device cannot be
// painted on.
bool PaintProtocol(const ProtocolWords& words, QPagedPaintDevice& device);

// The protocol's page on `paper`: 20 mm at the left for a binding, 15 mm on
// the other sides, whether it is printed or saved.
QPageLayout ProtocolPageLayout(const QPageSize& paper);

// The protocol as an A4 PDF file's bytes; empty when it cannot be painted.
QByteArray ProtocolPdf(const ProtocolWords& words);

// Writes the protocol as an A4 PDF through a temporary file beside `path`,
// renamed over it at the end, so the file appears whole or not at all.
// Answers an empty text on success, or the reason it failed.
QString SaveProtocolPdf(const ProtocolWords& words, const QString& path);
