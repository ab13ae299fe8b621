// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The program's pictures, glyphs and icons are kept in its resources as raw
// pixels, which Qt takes without an image-format plugin: decoding a PNG
// makes Qt open every plugin of its image-format folder at start-up. The
// build writes them with kinetics-image-pack: this header in native byte
// order, then the rows in premultiplied 32-bit ARGB, without padding.
struct RawImageHeader {
  std::uint32_t tag;
  std::uint32_t width;
  std::uint32_t height;
};

// "KPX1" as a native word: read back in another byte order, it does not match.
inline constexpr std::uint32_t RawImageTag = 0x4b505831;

// The suffix of a raw picture in the resources, in place of ".png".
inline constexpr char RawImageSuffix[] = ".argb";
