// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/sound/SoundDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() { stop(); }

SoundOutput::Outcome SoundDevice::play(const std::vector<float>& samples, int sampleRate) {
  stop();
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    return Outcome::NoDevice;
  }
  QAudioFormat format;
  format.setSampleRate(sampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) {
    return Outcome::DeviceRefused;
  }

  // 16-bit samples, which every sound server takes, and a silence after them
  // that a server may still be playing when the stream ends.
  const std::size_t tail = static_cast<std::size_t>(sampleRate) / 4;
  m_data.fill('\0', static_cast<qsizetype>((samples.size() + tail) * sizeof(std::int16_t)));
  auto* out = reinterpret_cast<std::int16_t*>(m_data.data());
  constexpr float Full = std::numeric_limits<std::int16_t>::max();
  for (const float sample : samples) {
    *out++ = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * Full));
  }
  m_buffer.setData(m_data);
  m_buffer.open(QIODevice::ReadOnly);

  m_sink = std::make_unique<QAudioSink>(device, format);
  connect(m_sink.get(), &QAudioSink::stateChanged, this, &SoundDevice::stateChanged);
  m_sink->start(&m_buffer);
  if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
    stop();
    return Outcome::DeviceRefused;
  }
  return Outcome::Playing;
}

void SoundDevice::stop() {
  if (m_sink) {
    m_sink->disconnect(this);
    m_sink->stop();
    m_sink.reset();
  }
  m_buffer.close();
}

bool SoundDevice::playing() const { return m_sink && m_sink->state() == QAudio::ActiveState; }

void SoundDevice::stateChanged(QAudio::State state) {
  // The end of the samples: give the stream back, but not from inside its own signal.
  if (state == QAudio::IdleState && m_sink) {
    m_sink->disconnect(this);
    m_sink.release()->deleteLater();
  }
}
