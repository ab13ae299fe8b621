// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/ResourceImages.h"

#include <QByteArray>
#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>

#include <algorithm>
#include <cstring>
#include <optional>

#include "raw-image/RawImage.h"

namespace {

// The header of a raw picture, if the data holds one and all its pixels.
std::optional<RawImageHeader> HeaderOf(const QByteArray& data) {
  RawImageHeader header{};
  if (data.size() < qsizetype(sizeof header)) {
    return std::nullopt;
  }
  std::memcpy(&header, data.constData(), sizeof header);
  if (header.tag != RawImageTag || header.width > 4096 || header.height > 4096 ||
      data.size() != qsizetype(sizeof header) + qsizetype(header.width) * header.height * 4) {
    return std::nullopt;
  }
  return header;
}

QByteArray RawData(const QString& name) {
  return QResource(QStringLiteral(":/") + name + QLatin1String(RawImageSuffix)).uncompressedData();
}

// Makes each size of the icon from its raw pixels when asked, and keeps none:
// the window system takes every size once, when a window first shows.
class RawIconEngine : public QIconEngine {
public:
  struct Size {
    QSize size;
    QString name;
  };
  explicit RawIconEngine(QList<Size> sizes) : m_sizes(std::move(sizes)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (m_sizes.isEmpty()) {
      return {};
    }
    // The smallest that covers the size asked for, else the largest.
    const auto covering = std::find_if(m_sizes.cbegin(), m_sizes.cend(), [&](const Size& s) {
      return s.size.width() >= size.width() && s.size.height() >= size.height();
    });
    const Size& chosen = covering != m_sizes.cend() ? *covering : m_sizes.back();
    const QPixmap picture = ResourcePixmap(chosen.name);
    if (picture.size() == size || size.isEmpty()) {
      return picture;
    }
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> result;
    for (const Size& s : m_sizes) {
      result << s.size;
    }
    return result;
  }
  QIconEngine* clone() const override { return new RawIconEngine(m_sizes); }
  bool isNull() override { return m_sizes.isEmpty(); }

private:
  QList<Size> m_sizes;
};

} // namespace

QPixmap ResourcePixmap(const QString& name) {
  const QByteArray data = RawData(name);
  const std::optional<RawImageHeader> header = HeaderOf(data);
  if (!header) {
    return {};
  }
  QImage image(int(header->width), int(header->height), QImage::Format_ARGB32_Premultiplied);
  const char* row = data.constData() + sizeof(RawImageHeader);
  for (int y = 0; y < image.height(); ++y, row += image.width() * 4) {
    std::memcpy(image.scanLine(y), row, size_t(image.width()) * 4);
  }
  return QPixmap::fromImage(std::move(image));
}

QIcon ApplicationIcon() {
  QList<RawIconEngine::Size> sizes;
  // Listed without name filters: those would bring in a regular expression
  // engine for the program's whole run.
  const QString suffix = QLatin1String(RawImageSuffix);
  for (const QString& file : QDir(QStringLiteral(":/icon")).entryList(QDir::Files)) {
    if (!file.endsWith(suffix)) {
      continue;
    }
    const QString name = QStringLiteral("icon/") + file.chopped(suffix.size());
    if (const std::optional<RawImageHeader> header = HeaderOf(RawData(name))) {
      sizes.append({QSize(int(header->width), int(header->height)), name});
    }
  }
  std::sort(sizes.begin(), sizes.end(),
            [](const auto& a, const auto& b) { return a.size.width() < b.size.width(); });
  return QIcon(new RawIconEngine(std::move(sizes)));
}
