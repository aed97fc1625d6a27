// What the player hears of a game: the steering bot plays game mode 1 in
// real time with effects and music on, OpenAL Soft's wave writer captures
// the device's mix, and the mix is measured. It keeps its headroom (no
// frame at full scale, peaks at -1 dBFS or below), and both the tune and
// the effects are heard.
//
// The game runs as long as the mix it plays, so the suite plays a short
// one; BRAKKEL_MIX_SECONDS plays a longer one and the figures are printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "audio/sound.h"
#include "game/core/asset_table.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/headless_game.h"
#include "game/sim/sim_command.h"
#include "tests/audio/audio_fixture.h"
#include "tests/audio/sound_files.h"
#include "tests/game/game_test_support.h"

namespace {

constexpr int SuiteSeconds = 20;
constexpr double UpdatesPerSecond = 60;
// Updates between the moments the player lets go, and for how long.
constexpr int LetGoEvery = 8 * 60;
constexpr int LetGoFor = 90;
constexpr double HeadroomDb = -1;
// OpenAL Soft's 16-bit output stops short of the last code: a frame this
// loud was clipped.
constexpr float FullScale = 32766.0f / 32768.0f;
// The tune alone stays in the range a game's music plays at, and the mix
// grows clearly louder while an effect sounds over it.
constexpr double QuietestTuneDb = -30;
constexpr double EffectsOverTuneAloneDb = 1;
// Updates either side of an effect in which the mix does not count as the
// tune alone: the capture's clock and the game's agree to a few updates.
constexpr int EffectMargin = 6;
// Updates after an effect starts that hold its loud part.
constexpr int EffectAttack = 6;

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }
double PowerDb(double power) { return 10 * std::log10(std::max(power, 1e-18)); }

// A game played and heard: the mix, the effects started (by sound slot) and,
// for every update, when it ran (seconds after the device opened), whether
// it started an effect, whether an effect was sounding and whether the tune
// was playing.
struct PlayedGame {
  CapturedMix mix;
  std::map<int, int> started;
  std::vector<double> updateAt;
  std::vector<bool> effectStarted, effectSounding, tunePlaying;
  int games = 0;
};

// The effects the update started: the voices it moved on by, each holding
// the sample of one sound slot.
void CountStarted(c_MyApp& app, int voiceBefore, std::map<int, int>& started) {
  for (int voice = voiceBefore; voice != app.sfxVoice;) {
    voice = (voice + 1) % c_MyApp::SfxVoiceCount;
    const gxtkSample* sample = vt_app__delegate->audio->Channel(app.sfxChannels[voice])->sample;
    for (int slot = 0; slot < app.sounds.Length(); ++slot) {
      if (sample && app.sounds[slot] && app.sounds[slot]->sample == sample) ++started[slot];
    }
  }
}

bool AnyEffectSounding(c_MyApp& app) {
  for (int voice = 0; voice < c_MyApp::SfxVoiceCount; ++voice) {
    if (vt_app__delegate->audio->ChannelState(app.sfxChannels[voice]) == vt_audio::ChannelPlaying) return true;
  }
  return false;
}

// Plays mode 1 with the bot for the given time, one update every 60th of a
// second of real time, starting a new game whenever one ends.
PlayedGame PlayAndCapture(int seconds) {
  const CaptureConfig& config = CaptureConfig::Get();
  gametest::TempWorkingFolder folder;
  PlayedGame played;
  {
    const auto opened = std::chrono::steady_clock::now();
    c_HeadlessGame game;
    c_MyApp& app = game.App();
    c_BotAtKeyboard bot(game.Host());
    const auto period = std::chrono::duration<double>(1 / UpdatesPerSecond);
    const int updates = static_cast<int>(seconds * UpdatesPerSecond);
    for (int n = 0; n < updates; ++n) {
      if (app.loaderStep == 0 && app.screen == c_MyApp::ScreenMenu) {
        bot.p_Reset();
        vt_sim_PickGameMode(app, 1);
        ++played.games;
      }
      const int voiceBefore = app.sfxVoice;
      // The player lets go for a while now and then: the ball bounces on
      // the spot and its chain breaks.
      const bool lettingGo = n % LetGoEvery >= LetGoEvery - LetGoFor;
      if (lettingGo) {
        bot.p_Reset();
      } else if (app.screen == c_MyApp::ScreenPlay) {
        bot.p_Steer(app);
      }
      game.Update();
      game.Render();
      CountStarted(app, voiceBefore, played.started);
      played.effectStarted.push_back(app.sfxVoice != voiceBefore);
      played.effectSounding.push_back(AnyEffectSounding(app));
      played.tunePlaying.push_back(vt_app__delegate->audio->MusicState() == vt_audio::ChannelPlaying);
      played.updateAt.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count());
      std::this_thread::sleep_until(opened + (n + 1) * std::chrono::duration_cast<std::chrono::nanoseconds>(period));
    }
  }  // the device closes and the capture is complete
  played.mix = ReadCapture(ReadBytes(config.capturePath));
  return played;
}

struct MixFigures {
  double peakDb = -200;
  int clippedFrames = 0;
  double tuneRmsDb = -200;     // the tune alone
  double withEffectsRmsDb = -200;  // as effects start over the tune
};

MixFigures Measure(const PlayedGame& played) {
  const CapturedMix& mix = played.mix;
  MixFigures figures;
  double peak = 0;
  for (size_t i = 0; i < mix.left.size(); ++i) {
    const float loudest = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
    peak = std::max<double>(peak, loudest);
    if (loudest >= FullScale) ++figures.clippedFrames;
  }
  figures.peakDb = Db(peak);

  // Mean power of the frames the updates in each class cover, while the
  // tune plays: the tune alone (no effect within the margin), and the first
  // tenth of a second of every effect over it.
  double tunePower = 0, bothPower = 0;
  size_t tuneFrames = 0, bothFrames = 0;
  const size_t updates = played.updateAt.size();
  for (size_t n = 1; n + 1 < updates; ++n) {
    bool nearEffect = false;
    for (size_t m = n >= EffectMargin ? n - EffectMargin : 0; m < std::min(updates, n + EffectMargin + 1); ++m) {
      nearEffect = nearEffect || played.effectSounding[m];
    }
    if (!played.tunePlaying[n]) continue;
    bool justStarted = false;
    for (size_t m = n >= EffectAttack ? n - EffectAttack : 0; m <= n; ++m) {
      justStarted = justStarted || played.effectStarted[m];
    }
    const bool alone = !nearEffect, both = justStarted;
    if (!alone && !both) continue;
    const size_t from = static_cast<size_t>(played.updateAt[n - 1] * mix.hertz);
    const size_t to = std::min(mix.left.size(), static_cast<size_t>(played.updateAt[n] * mix.hertz));
    for (size_t i = from; i < to; ++i) {
      const double power = (mix.left[i] * mix.left[i] + mix.right[i] * mix.right[i]) / 2.0;
      (alone ? tunePower : bothPower) += power;
      ++(alone ? tuneFrames : bothFrames);
    }
  }
  if (tuneFrames > 0) tunePower /= static_cast<double>(tuneFrames);
  if (bothFrames > 0) bothPower /= static_cast<double>(bothFrames);
  figures.tuneRmsDb = PowerDb(tunePower);
  figures.withEffectsRmsDb = PowerDb(bothPower);
  return figures;
}

int MixSeconds() {
  const char* text = std::getenv("BRAKKEL_MIX_SECONDS");
  const int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? std::min(seconds, 600) : SuiteSeconds;
}

TEST(GameMix, KeepsItsHeadroomWithTheTuneAndEffectsHeard) {
  const PlayedGame played = PlayAndCapture(MixSeconds());
  ASSERT_GT(played.mix.left.size(), static_cast<size_t>(played.mix.hertz) * (MixSeconds() - 2));
  // The game had bounces, gems and a broken chain, and the tune played.
  EXPECT_GT(played.started.count(vt_assets::BounceSound) ? played.started.at(vt_assets::BounceSound) : 0, 10);
  EXPECT_GT(played.started.count(vt_assets::GemSound), 0u);
  EXPECT_GT(played.started.count(vt_assets::ChainLostSound), 0u);

  const MixFigures figures = Measure(played);
  std::printf("%d s, %d game(s): peak %.2f dBFS, %d clipped frames; RMS %.1f dBFS of the tune alone, %.1f dBFS "
              "with effects\n",
              MixSeconds(), played.games, figures.peakDb, figures.clippedFrames, figures.tuneRmsDb,
              figures.withEffectsRmsDb);
  for (const auto& [slot, times] : played.started) std::printf("  sound %d started %d times\n", slot, times);
  EXPECT_EQ(figures.clippedFrames, 0);
  EXPECT_LE(figures.peakDb, HeadroomDb);
  EXPECT_GT(figures.tuneRmsDb, QuietestTuneDb);
  EXPECT_GT(figures.withEffectsRmsDb - figures.tuneRmsDb, EffectsOverTuneAloneDb);
}

}  // namespace
