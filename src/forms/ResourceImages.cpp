/*
 * Reads pictures stored in the program's resources as a small header followed by bare pixels, and
 * builds the window icon from them. A missing or malformed picture gives a null pixmap.
 */
#include "forms/ResourceImages.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <cstring>

#include "forms/RawImage.h"

QPixmap ResourcePixmap(const QString& name) {
  const QResource resource(QStringLiteral(":/") + name + QLatin1String(RawImageSuffix));
  const QByteArray data = resource.uncompressedData();
  RawImageHeader header{};
  if (data.size() < qsizetype(sizeof header)) {
    return {};
  }
  std::memcpy(&header, data.constData(), sizeof header);
  // Multiplied in 64 bits. The size must then match exactly, so the row copies below cannot read
  // past the data.
  const qint64 pixels = qint64(header.width) * header.height;
  if (header.tag != RawImageTag || header.width > 4096 || header.height > 4096 ||
      data.size() != qsizetype(sizeof header) + pixels * 4) {
    return {};
  }
  QImage image(int(header.width), int(header.height), QImage::Format_ARGB32_Premultiplied);
  const char* row = data.constData() + sizeof header;
  for (int y = 0; y < image.height(); ++y, row += image.width() * 4) {
    std::memcpy(image.scanLine(y), row, size_t(image.width()) * 4);
  }
  return QPixmap::fromImage(std::move(image));
}

QIcon ApplicationIcon() {
  QIcon icon;
  const QStringList sizes =
      QDir(QStringLiteral(":/icon"))
          .entryList({QStringLiteral("kinetics-*") + QLatin1String(RawImageSuffix)}, QDir::Files);
  for (const QString& file : sizes) {
    // The base name drops the suffix, which ResourcePixmap adds again.
    icon.addPixmap(ResourcePixmap(QStringLiteral("icon/") + QFileInfo(file).completeBaseName()));
  }
  return icon;
}
