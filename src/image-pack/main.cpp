// SPDX-License-Identifier: GPL-3.0-or-later
// kinetics-image-pack IN.png OUT: run by the build. Decodes a picture once,
// so that the program reads raw pixels, which need no image-format plugin:
// a header of three native 32-bit words (the tag, the width, the height),
// then the rows in Qt's premultiplied 32-bit ARGB.

#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdint>
#include <cstdio>

#include "raw-image/RawImage.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: kinetics-image-pack IN.png OUT\n", stderr);
    return 2;
  }
  const QString input = QFile::decodeName(argv[1]);
  const QImage image = QImage(input).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    std::fprintf(stderr, "kinetics-image-pack: cannot read %s\n", argv[1]);
    return 1;
  }
  QSaveFile output(QFile::decodeName(argv[2]));
  if (!output.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "kinetics-image-pack: cannot write %s\n", argv[2]);
    return 1;
  }
  const RawImageHeader header{RawImageTag, static_cast<std::uint32_t>(image.width()),
                              static_cast<std::uint32_t>(image.height())};
  output.write(reinterpret_cast<const char*>(&header), sizeof header);
  for (int y = 0; y < image.height(); ++y) {
    output.write(reinterpret_cast<const char*>(image.constScanLine(y)),
                 qsizetype(image.width()) * 4);
  }
  if (!output.commit()) {
    std::fprintf(stderr, "kinetics-image-pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
