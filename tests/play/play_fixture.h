// A game in play, run headless through the real host, devices and frame
// cycle, with a tower the test can rebuild by hand and a ball it can place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/sound.h"
#include "game/core/asset_slots.h"
#include "game/core/ball.h"
#include "game/sim/headless_game.h"
#include "game/core/tower.h"
#include "tests/game/game_test_support.h"
#include "game/sim/sim_command.h"

class PlayTest : public ::testing::Test {
 protected:
  // Sound effect slots of play.
  static constexpr int Bounce = vt_assets::BounceSound, Spike = vt_assets::SpikeSound, Death = vt_assets::DeathSound,
                       ChainLost = vt_assets::ChainLostSound, Gem = vt_assets::GemSound;
  // The layout of a 640 by 480 window: cell size and play area height.
  static constexpr float Cell = 31.25f;
  static constexpr float Area = 480;

  PlayTest() { gametest::UseNullAudioBackend(); }

  // A new game of the mode in a window of the given size, the intro not yet run.
  void StartGame(int mode = 2, int width = 640, int height = 480) {
    game.reset();  // only one game may exist at a time
    game = std::make_unique<c_HeadlessGame>(width, height);
    game->FinishLoading();
    vt_sim_StartGame(*game, mode, 0);
  }

  c_MyApp& App() { return game->App(); }
  float& Ball(int index) { return App().player[index]; }

  // Updates as the running loop makes them, each followed by a render.
  void Update(int count = 1) { game->Frames(count); }

  // Only the walls, the top row and the floor; the tidy pass left idle.
  void ClearTower() {
    c_MyApp& app = App();
    for (int r = 0; r <= vt_tower::BottomRow; ++r) {
      for (int c = 0; c < vt_tower::Columns; ++c) {
        bool frame = c == 0 || c == vt_tower::Columns - 1 || r == 0 || r > vt_tower::StartRow;
        app.cells[vt_tower::CellIndex(r, c)] = frame ? vt_tower::Block : vt_tower::Empty;
      }
    }
    app.scanRow = 1;
  }
  void Put(int row, int column, float value) { App().cells[vt_tower::CellIndex(row, column)] = value; }
  void Ledge(int row, int firstColumn, int lastColumn) {
    for (int c = firstColumn; c <= lastColumn; ++c) Put(row, c, vt_tower::Block);
  }

  // Puts the ball somewhere after the intro, with its best height (by
  // default where it is) and the camera settled on that height.
  void PlaceBall(float column, float row, float speed = 0, float best = -1) {
    c_MyApp& app = App();
    if (best < 0) best = row;
    Ball(vt_ball::Column) = column;
    Ball(vt_ball::Row) = row;
    Ball(vt_ball::Offset) = 0;
    Ball(vt_ball::Speed) = speed;
    Ball(vt_ball::Best) = best;
    Ball(vt_ball::Entering) = 0;
    app.cameraY = app.cameraTargetY = Cell * best - Area * 0.85f;
    app.introTimer = 0;
  }

  // The sound effect slots started since the voice counter read `voice`.
  std::vector<int> SoundsSince(int voice) {
    c_MyApp& app = App();
    std::vector<int> slots;
    for (int v = voice; v != app.sfxVoice;) {
      v = (v + 1) % c_MyApp::SfxVoiceCount;
      gxtkSample* played = vt_audio_device->Channel(app.sfxChannels[v])->sample;
      for (int slot = 0; slot < c_MyApp::SoundSlots; ++slot) {
        if (app.sounds[slot] != nullptr && app.sounds[slot]->sample == played) slots.push_back(slot);
      }
    }
    return slots;
  }

  gametest::TempWorkingFolder folder;
  std::unique_ptr<c_HeadlessGame> game;
};
