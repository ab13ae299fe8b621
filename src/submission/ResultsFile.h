// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The results file of a work handed in, "<name>.kinetics.json": UTF-8 JSON
// with "format": "kinetics-hand-in" and "version": 1, laid out field by field
// in the teacher's guide. It carries what the student saw and typed, never
// what a run really was.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <variant>

#include "experiment/HandIn.h"

inline constexpr char ResultsFileEnding[] = ".kinetics.json";
inline constexpr char ProtocolFileEnding[] = ".pdf";

class ResultsFile {
  Q_DECLARE_TR_FUNCTIONS(ResultsFile)

public:
  static QByteArray Bytes(const kinetics::HandInRecord& record);
  // The record, or why the bytes are not a results file this program reads.
  static std::variant<kinetics::HandInRecord, QString> Read(const QByteArray& bytes);
};
