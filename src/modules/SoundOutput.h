// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtPlugin>

#include <vector>

// The sound device as the windows see it, so that the program links none of
// the audio libraries: the module `kinetics-sound` implements it.
class SoundOutput {
public:
  // NoModule is the loader's answer where the module itself is missing.
  enum class Outcome { Playing, NoModule, NoDevice, DeviceRefused };

  virtual ~SoundOutput() = default;

  // Plays mono samples in [-1, 1] at `sampleRate` on the default output,
  // instead of whatever was playing.
  virtual Outcome play(const std::vector<float>& samples, int sampleRate) = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
};

#define KINETICS_SOUND_OUTPUT_IID "org.kinetics.SoundOutput/1"
Q_DECLARE_INTERFACE(SoundOutput, KINETICS_SOUND_OUTPUT_IID)
