// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

#include "experiment/RunLog.h"

class QTextDocument;

// Lays out the protocol for paper: the title, the student and the date, each
// run's conditions and readings as tables, the check lines, and the blanks.
std::unique_ptr<QTextDocument> MakeProtocolDocument(const kinetics::Protocol& protocol);

// Writes the protocol as an A4 PDF through a temporary file beside `path`,
// renamed over it at the end, so the file appears whole or not at all.
// Answers an empty text on success, or the reason it failed.
QString SaveProtocolPdf(const kinetics::Protocol& protocol, const QString& path);
