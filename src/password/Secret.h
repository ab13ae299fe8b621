// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A password in memory: its UTF-8 bytes in one fixed buffer, so that no
// reallocation leaves a copy behind, wiped however the holder is left. The
// program, the tool and the hashing all pass passwords as this one type.

#include <QStringView>

#include <array>
#include <cstddef>
#include <span>

namespace kinetics {

class Secret {
public:
  // The longest password kept; one byte more fits, so that a reader sees that
  // a line went on past the limit.
  static constexpr std::size_t MaxBytes = 1024;

  Secret() = default;
  // The UTF-8 of `text`; Fits() is false when it is longer than MaxBytes or
  // holds half of a surrogate pair, which no keyboard produces.
  explicit Secret(QStringView text);
  ~Secret();
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  const char* data() const { return m_bytes.data(); }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  bool Fits() const { return m_fits && m_size <= MaxBytes; }
  // False when the text held half of a surrogate pair.
  bool IsText() const { return m_text; }

  // The free part of the buffer, to read into, and how much of it was filled.
  std::span<char> Room() { return std::span<char>(m_bytes).subspan(m_size); }
  void Grow(std::size_t filled);
  // Keeps the first `size` bytes and wipes the rest.
  void Truncate(std::size_t size);
  void Append(char byte);
  void Clear() { Truncate(0); }

  // In constant time for equal sizes, as the bytes are secret.
  bool operator==(const Secret& other) const;

private:
  std::array<char, MaxBytes + 1> m_bytes{};
  std::size_t m_size = 0;
  bool m_fits = true;
  bool m_text = true;
};

} // namespace kinetics
