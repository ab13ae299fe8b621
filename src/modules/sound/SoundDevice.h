// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QtMultimedia/QAudio>

#include <memory>

#include "modules/SoundOutput.h"

class QAudioSink;

// The default audio output of the desktop's sound server, one sound at a time.
class SoundDevice : public QObject, public SoundOutput {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID KINETICS_SOUND_OUTPUT_IID)
  Q_INTERFACES(SoundOutput)

public:
  SoundDevice();
  ~SoundDevice() override;

  Outcome play(const std::vector<float>& samples, int sampleRate) override;
  void stop() override;
  bool playing() const override;

private:
  void stateChanged(QAudio::State state);

  QByteArray m_data;
  QBuffer m_buffer;
  std::unique_ptr<QAudioSink> m_sink;
};
