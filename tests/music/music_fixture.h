// Shared by the music player tests: a host whose clock the test sets, an
// audio device that records every channel command the player gives before
// passing it on to the real OpenAL Soft device (on its wave-file backend),
// and a working folder whose data/ holds the game's instruments and tunes
// plus tune images a test writes itself.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "tests/audio/audio_fixture.h"
#include "tests/files/temp_folder.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "host/vt_game.h"
#include "music/zelk_player.h"

namespace musictest {

// The game's channel base and instrument counts.
constexpr int BaseChannel = 32;
constexpr int GameSeed = 37171650;
constexpr int GameTempo = 100;

// Channel of voice v while notes play.
constexpr int ChannelOf(int voice) { return BaseChannel - 1 - voice; }

// The whole test process mixes into OpenAL Soft's wave writer, as the audio
// tests do; every device opened writes this file afresh.
inline const std::string& UseWaveCapture() { return CaptureConfig::Get().capturePath; }

class ClockHost : public VtLoopGame {
 public:
  ClockHost() : VtLoopGame(nullptr) {}
  int Millisecs() override { return now; }
  int now = 5000;
};

// One command to a channel: op is 'S' stop, 'P' play (value = play flags,
// sound = the file of the sample), 'V' volume, 'R' rate, 'N' pan. row is the
// player's row when the command was given.
struct Command {
  int row;
  char op;
  int channel;
  float value;
  std::string sound;
  bool operator==(const Command&) const = default;
  auto operator<=>(const Command&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Command& c) {
  return out << "row " << c.row << " " << c.op << " ch" << c.channel << " " << c.value << " " << c.sound;
}

// The real device, recording what it is asked to do.
class RecordingAudio : public gxtkAudio {
 public:
  using gxtkAudio::gxtkAudio;
  gxtkSample* LoadSample(const String& path) override {
    loads.push_back(path.ToUtf8());
    gxtkSample* sample = gxtkAudio::LoadSample(path);
    if (sample) names[sample] = std::filesystem::path(path.ToUtf8()).filename().string();
    return sample;
  }
  int PlaySample(gxtkSample* sample, int channel, int flags) override {
    Record('P', channel, static_cast<float>(flags), names[sample]);
    return gxtkAudio::PlaySample(sample, channel, flags);
  }
  int StopChannel(int channel) override {
    Record('S', channel, 0);
    return gxtkAudio::StopChannel(channel);
  }
  int SetVolume(int channel, float volume) override {
    Record('V', channel, volume);
    return gxtkAudio::SetVolume(channel, volume);
  }
  int SetRate(int channel, float rate) override {
    Record('R', channel, rate);
    return gxtkAudio::SetRate(channel, rate);
  }
  int SetPan(int channel, float pan) override {
    Record('N', channel, pan);
    return gxtkAudio::SetPan(channel, pan);
  }

  // Commands of one kind to one channel, in order.
  std::vector<Command> Of(char op, int channel) const {
    std::vector<Command> found;
    for (const Command& c : commands)
      if (c.op == op && c.channel == channel) found.push_back(c);
    return found;
  }

  const c_ZelkPlayer* player = nullptr;
  std::vector<Command> commands;
  std::vector<std::string> loads;  // every sound file asked for

 private:
  void Record(char op, int channel, float value, const std::string& sound = "") {
    commands.push_back({player ? player->row : -1, op, channel, value, sound});
  }
  std::map<gxtkSample*, std::string> names;
};

// A working folder whose data/ links the game's instruments and tune folders
// and has a folder tunes/Test/ for the tests' own tune images.
class MusicFolder {
 public:
  MusicFolder() {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(BRAKKEL_SOURCE_DIR) / "data";
    fs::create_directories(folder / "data/tunes/Test");
    fs::create_directory_symlink(data / "inst", folder / "data/inst");
    fs::create_directory_symlink(data / "tunes/Retro", folder / "data/tunes/Retro");
    fs::create_directory_symlink(data / "tunes/Pelmora", folder / "data/tunes/Pelmora");
    scope = std::make_unique<WorkingFolderScope>(folder.path);
  }
  // Writes data/tunes/Test/<name>.png from RGBA bytes.
  void WriteTune(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) const {
    stbi_write_png((folder / ("data/tunes/Test/" + name + ".png")).c_str(), width, height, 4, rgba.data(), width * 4);
  }

 private:
  TempFolder folder;
  std::unique_ptr<WorkingFolderScope> scope;
};

// A player as the game configures it, on the recording device.
class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    UseWaveCapture();
    VtGame::_game = &host;
    VtLoopGame::_loopGame = &host;
    vt_app__game = &host;
    audio = std::make_unique<RecordingAudio>(&host);
    audio->player = player.get();
    vt_audio_SetAudioDevice(audio.get());
    vt_graphics_SetGraphicsDevice(&graphics);
    player->p_Zelk_Init(BaseChannel, 4, 3, 3, 4);
  }
  ~PlayerTest() override {
    player.reset();  // its sounds go before the device
    vt_audio_SetAudioDevice(nullptr);
    vt_graphics_SetGraphicsDevice(nullptr);
    audio.reset();
    vt_app__game = nullptr;
    VtGame::_game = nullptr;
    VtLoopGame::_loopGame = nullptr;
  }

  // Starts a tune and runs its loading steps outside any render.
  void StartLoaded(const std::string& name, int seed = GameSeed, int tempo = GameTempo) {
    player->p_Zelk_StartTune(String(name), seed, tempo);
    while (player->loadStep > 0) player->p_Zelk_LoadChunk();
  }
  // One rendered frame of the game, whose first act is the player's hook.
  void Render() {
    graphics.BeginRender();
    vt_graphics_BeginRender();
    decodesInFrameBuffer = vt_zelk_CanDecodeInFrameBuffer();
    player->p_Zelk_Alive_R();
    vt_graphics_EndRender();
    graphics.EndRender();
  }
  // Renders until loading has finished; the number of renders.
  int RenderUntilLoaded() {
    int renders = 0;
    for (; player->loadStep > 0 && renders < 100; ++renders) Render();
    return renders;
  }
  // One update at the moment the next row is due.
  void PlayRow() {
    host.now = std::max(host.now, player->nextRowTime + 1);
    player->p_Zelk_Alive_U(0, 1);
  }
  void PlayRows(int count) {
    for (int i = 0; i < count; ++i) PlayRow();
  }
  // The four cells (note, volume, effect, parameter) of a row of a pattern.
  void SetCells(int pattern, int voice, int row, int note, int volume, int effect = 0, int parameter = 0) {
    int* cell = &player->tuneData[pattern * 4096 + voice * 512 + row * 8];
    cell[0] = note;
    cell[1] = volume;
    cell[2] = effect;
    cell[3] = parameter;
  }
  // Every voice audible, all in pattern 0, the section in its first pass.
  void Unmute() {
    for (int v = 0; v < 5; ++v) {
      player->voiceMuted[v] = 0;
      player->voiceMuteNext[v] = 0;
      player->voiceFill[v] = 0;
    }
  }

  MusicFolder folder;
  ClockHost host;
  // Loads images; draws into an OpenGL context only when a test makes one.
  gxtkGraphics graphics{gxtkGraphicsDesc{.width = 640, .height = 480, .files = &host}};
  std::unique_ptr<c_ZelkPlayer> player = std::make_unique<c_ZelkPlayer>();
  std::unique_ptr<RecordingAudio> audio;
  bool decodesInFrameBuffer = false;  // whether the last render could decode in the frame buffer
};

}  // namespace musictest
