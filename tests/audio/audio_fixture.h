// The audio tests run against the real OpenAL Soft, with its wave writer as
// the output device: the mix goes to a WAVE file that the tests can read.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "audio/audio_device.h"
#include "tests/files/temp_folder.h"
#include "host/vt_game.h"

// OpenAL Soft reads its configuration once, when it is first used, from the
// file named by ALSOFT_CONF. This sets that up once per process, before any
// device opens. A process started with ALSOFT_CONF already chosen by a test
// (BRAKKEL_AUDIO_CHILD set) keeps that one.
class CaptureConfig {
 public:
  static const CaptureConfig& Get() {
    static const CaptureConfig config;
    return config;
  }
  std::string capturePath;

 private:
  CaptureConfig() {
    if (std::getenv("BRAKKEL_AUDIO_CHILD")) return;
    capturePath = folder / "capture.wav";
    WriteBytes(folder / "alsoft.conf",
               "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\nhrtf = false\n"
               "[wave]\nfile = " + capturePath + "\n");
    setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
  }
  TempFolder folder;
};

// A host for the file services and a fresh audio device.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    VtGame::_game = &host;
    VtLoopGame::_loopGame = &host;
  }
  ~AudioTest() override {
    audio.reset();
    VtGame::_game = nullptr;
    VtLoopGame::_loopGame = nullptr;
  }

  // Writes a file into the test's folder and returns its path.
  String File(const std::string& name, const std::string& bytes) {
    WriteBytes(folder / name, bytes);
    return Path(name);
  }
  String Path(const std::string& name) const { return String(folder / name); }

  ALint SourceState(int channel) {
    ALint state = 0;
    alGetSourcei(audio->Channel(channel)->source, AL_SOURCE_STATE, &state);
    return state;
  }

  static bool WaitFor(const std::function<bool()>& condition, double seconds = 3) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  const CaptureConfig& config = CaptureConfig::Get();
  TempFolder folder;
  VtLoopGame host{nullptr};
  std::unique_ptr<gxtkAudio> audio = std::make_unique<gxtkAudio>(&host);
};
