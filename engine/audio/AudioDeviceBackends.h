#pragma once
// The device implementations behind AudioDevice (internal to engine/audio).
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace eng::audio_detail {

// OpenAL Soft: the system output (kind Default) or the loopback renderer (kind Loopback).
// Null when it cannot be opened; the reason is logged.
std::unique_ptr<AudioDevice> OpenOpenAl(AudioDeviceKind kind, const AudioDeviceOptions& options);
// No output; every voice is silent.
std::unique_ptr<AudioDevice> OpenSilent(const AudioDeviceOptions& options);

}  // namespace eng::audio_detail
