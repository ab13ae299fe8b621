// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include "FormsTest.h"
#include "shared/ResourceImages.h"

namespace {

// resources/kinetics.qrc's PNGs: each name in the program's resources (with
// no suffix) and the file it is drawn from.
QList<std::pair<QString, QString>> PicturesOfTheSources() {
  const QString folder = QStringLiteral(KINETICS_RESOURCES_FOLDER);
  QFile list(folder + QStringLiteral("/kinetics.qrc"));
  if (!list.open(QIODevice::ReadOnly)) {
    qFatal("no resources/kinetics.qrc");
  }
  const QRegularExpression entry(QStringLiteral("<file alias=\"([^\"]+)\\.png\">([^<]+)</file>"));
  QList<std::pair<QString, QString>> pictures;
  for (const auto& match : entry.globalMatch(QString::fromUtf8(list.readAll()))) {
    pictures.append({match.captured(1), folder + QLatin1Char('/') + match.captured(2)});
  }
  return pictures;
}

} // namespace

// The pictures kept as raw pixels are the drawn PNGs, pixel for pixel.
class ResourceImagesTest : public QObject {
  Q_OBJECT

private slots:
  void picturesMatchTheirSources_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    for (const auto& [name, source] : PicturesOfTheSources()) {
      QTest::addRow("%s", qPrintable(name)) << name << source;
    }
  }
  void picturesMatchTheirSources() {
    QFETCH(QString, name);
    QFETCH(QString, source);
    const QImage drawn = QImage(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!drawn.isNull());
    const QImage packed = ResourcePixmap(name).toImage().convertToFormat(drawn.format());
    QCOMPARE(packed.size(), drawn.size());
    QVERIFY(packed == drawn);
  }

  void unknownNameGivesNoPicture() {
    QVERIFY(ResourcePixmap(QStringLiteral("images/none")).isNull());
    QVERIFY(ResourcePixmap(QString()).isNull());
  }

  // Every size goes to the X server as a window shows: only those that a
  // window manager draws, the larger ones being the icon theme's.
  void iconHoldsEverySizeUpTo64() {
    QList<QSize> sizes;
    for (const auto& [name, source] : PicturesOfTheSources()) {
      if (name.startsWith(QStringLiteral("icon/"))) {
        sizes << QImage(source).size();
        QVERIFY2(sizes.back().width() >= 16 && sizes.back().width() <= 64, qPrintable(name));
      }
    }
    QVERIFY(!sizes.isEmpty());
    QList<QSize> available = ApplicationIcon().availableSizes();
    const auto byWidth = [](const QSize& a, const QSize& b) { return a.width() < b.width(); };
    std::sort(sizes.begin(), sizes.end(), byWidth);
    std::sort(available.begin(), available.end(), byWidth);
    QCOMPARE(available, sizes);
  }
};

KINETICS_TEST_MAIN(ResourceImagesTest)
#include "ResourceImagesTest.moc"
