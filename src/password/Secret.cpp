// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/Secret.h"

#include <QChar>

#include <algorithm>

#include <sodium.h>

namespace kinetics {

// Turns UTF-16 text into UTF-8 by hand, directly in the fixed buffer, and keeps the count of bytes
// in use within that buffer. Text that is refused leaves the secret empty, with flags telling why.
// A reader instead fills the free room and then calls Grow, since bytes past m_size do not count.
Secret::Secret(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    } else if (QChar::isSurrogate(code)) {
      m_fits = false;
      m_text = false;
      Clear();
      return;
    }
    std::array<char, 4> encoded{};
    std::size_t length = 0;
    if (code < 0x80) {
      encoded[length++] = static_cast<char>(code);
    } else if (code < 0x800) {
      encoded[length++] = static_cast<char>(0xC0 | (code >> 6));
      encoded[length++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      encoded[length++] = static_cast<char>(0xE0 | (code >> 12));
      encoded[length++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      encoded[length++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // U+1F600 arrives as D83D DE00 and leaves as F0 9F 98 80.
      encoded[length++] = static_cast<char>(0xF0 | (code >> 18));
      encoded[length++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      encoded[length++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      encoded[length++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    // Checked before copying, so no character is split: 1023 bytes plus a two-byte character is
    // refused.
    if (m_size + length > MaxBytes) {
      m_fits = false;
      sodium_memzero(encoded.data(), encoded.size());
      Clear();
      return;
    }
    for (std::size_t b = 0; b < length; ++b) {
      m_bytes[m_size++] = encoded[b];
    }
    sodium_memzero(encoded.data(), encoded.size());
  }
}

// Wipes the whole buffer, as Room() may have been filled without Grow.
Secret::~Secret() { sodium_memzero(m_bytes.data(), m_bytes.size()); }

// Clamped, so m_size cannot pass the buffer's end.
void Secret::Grow(std::size_t filled) { m_size += std::min(filled, m_bytes.size() - m_size); }

void Secret::Truncate(std::size_t size) {
  if (size < m_size) {
    sodium_memzero(m_bytes.data() + size, m_size - size);
    m_size = size;
  }
}

// A full buffer drops the byte; Fits() is already false by then.
void Secret::Append(char byte) {
  if (m_size < m_bytes.size()) {
    m_bytes[m_size++] = byte;
  }
}

// Two empty secrets are equal; the flags are not compared.
bool Secret::operator==(const Secret& other) const {
  return m_size == other.m_size && sodium_memcmp(m_bytes.data(), other.m_bytes.data(), m_size) == 0;
}

} // namespace kinetics
