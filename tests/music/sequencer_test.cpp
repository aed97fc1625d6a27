// The sequencer on the recording audio device: row timing, the effect
// column, volumes, pitches and the envelope, pause and stop, the chord queue
// and the sections, and the reproducibility of a whole tune.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/music/music_fixture.h"
#include "base/random.h"

namespace {

using musictest::ChannelOf;
using musictest::Command;

class SequencerTest : public musictest::PlayerTest {
 protected:
  // A tune with no image: every cell is 0 until a test writes one.
  void StartBlank(int tempo = musictest::GameTempo) {
    StartLoaded("Test/blank", musictest::GameSeed, tempo);
    Unmute();
    audio->commands.clear();
  }
  // The value of the last command of a kind to a channel, or -1.
  float Last(char op, int channel) const {
    const std::vector<Command> found = audio->Of(op, channel);
    return found.empty() ? -1 : found.back().value;
  }
  std::string LastSound(int channel) const {
    const std::vector<Command> found = audio->Of('P', channel);
    return found.empty() ? "" : found.back().sound;
  }
};

TEST_F(SequencerTest, SameTuneSeedAndTempoGiveTheSameCommandsOnTheSameRows) {
  constexpr int Passes = 16;
  // Commands per pass of one run by a new player; the game's own use of the
  // generator before the start must not matter.
  auto run = [this](int gameSeed) {
    player = std::make_unique<c_ZelkPlayer>();
    audio->player = player.get();
    player->p_Zelk_Init(musictest::BaseChannel, 4, 3, 3, 4);
    vt_random_Seed = gameSeed;
    StartLoaded("Retro/Dunrake");
    std::vector<std::vector<Command>> passes;
    for (int pass = 0; pass < Passes; ++pass) {
      audio->commands.clear();
      do PlayRow();
      while (player->row != 0);
      passes.push_back(audio->commands);
    }
    return passes;
  };
  const auto first = run(1234);
  const auto second = run(987654);
  ASSERT_EQ(first.size(), second.size());
  for (int pass = 0; pass < Passes; ++pass) EXPECT_EQ(first[pass], second[pass]) << "pass " << pass;

  // Real music: notes from the tune's instruments, and passes that differ.
  std::set<std::string> sounds;
  for (const auto& pass : first)
    for (const Command& c : pass)
      if (c.op == 'P') sounds.insert(c.sound);
  EXPECT_GE(sounds.size(), 8u);
  EXPECT_GE(std::set<std::vector<Command>>(first.begin(), first.end()).size(), 8u);
}

TEST_F(SequencerTest, RowsAreDueAtTheTempoFromThePreviousDueTime) {
  struct Case {
    int tempo, period;
  };
  for (const Case& c : {Case{100, 80}, Case{95, 84}}) {
    SCOPED_TRACE(c.tempo);
    StartBlank(c.tempo);
    int due = player->nextRowTime;
    EXPECT_EQ(due, host.now + 100);
    // Updates every 7 ms: each row plays at the first update after its due
    // time, and lateness does not shift the schedule.
    for (int rowsPlayed = 0; rowsPlayed < 130; ++rowsPlayed) {
      const int before = player->row;
      while (player->row == before) {
        host.now += 7;
        player->p_Zelk_Alive_U(0, 1);
      }
      ASSERT_GT(host.now, due);
      ASSERT_LE(host.now, due + 7);
      due += c.period;
      ASSERT_EQ(player->nextRowTime, due);
    }
  }
  // A due time more than 123456 ms ahead means the clock went back: play.
  player->nextRowTime = host.now + 123456;
  player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->nextRowTime, host.now + 123456);
  player->nextRowTime = host.now + 123457;
  player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->nextRowTime, host.now + 123457 + 84);  // tempo 95
}

TEST_F(SequencerTest, EffectEightMakesTheLaterVoicesReadRow63AndEndsThePass) {
  StartBlank();
  const int passes = player->passesLeft;
  SetCells(0, 0, 10, 13, 0, 8);
  SetCells(0, 1, 10, 15, 0);  // drum sample 2
  SetCells(0, 1, 63, 17, 0);  // drum sample 3
  for (int v = 2; v < 5; ++v) {
    SetCells(0, v, 10, 13, 0);
    SetCells(0, v, 63, 25, 0);
  }
  PlayRows(11);
  EXPECT_EQ(player->row, 0);
  EXPECT_EQ(player->passesLeft, passes - 1);
  const std::string kitA = std::to_string(player->instrumentChoice[1]);
  const std::string kitB = std::to_string(player->instrumentChoice[2]);
  EXPECT_EQ(LastSound(ChannelOf(0)), "d" + kitA + "-1.wav");  // voice 0 plays its own row
  EXPECT_EQ(LastSound(ChannelOf(1)), "d" + kitB + "-3.wav");
  for (int v = 2; v < 5; ++v) EXPECT_FLOAT_EQ(Last('R', ChannelOf(v)), 2.0f) << v;
  EXPECT_EQ(audio->Of('P', ChannelOf(2)).size(), 1u);
}

TEST_F(SequencerTest, EffectTwentySevenSwitchesPatternOnTheRightPasses) {
  struct Case {
    int pattern, parameter, passesLeft, after;
  };
  const Case cases[] = {
      {0, 1, 3, 1},    // odd pass count: next pattern
      {0, 1, 4, 0},    // even: the cell plays unchanged
      {5, 2, 4, 4},    // even: previous pattern
      {5, 2, 3, 5},    // odd: unchanged
      {63, 1, 3, 63},  // no pattern after the last: ignored
      {0, 2, 2, 0},    // no pattern before the first: ignored
  };
  StartBlank();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " parameter " << c.parameter << " passes "
                                    << c.passesLeft);
    std::fill(player->tuneData.begin(), player->tuneData.end(), 0);
    SetCells(c.pattern, 2, 0, 13, 0, 27, c.parameter);  // rate 1
    for (int neighbour : {c.pattern - 1, c.pattern + 1})
      if (neighbour >= 0 && neighbour < 64) SetCells(neighbour, 2, 0, 25, 0);  // rate 2
    player->row = 0;
    player->voicePattern[2] = c.pattern;
    player->passesLeft = c.passesLeft;
    audio->commands.clear();
    PlayRow();
    EXPECT_EQ(player->voicePattern[2], c.after);
    EXPECT_FLOAT_EQ(Last('R', ChannelOf(2)), c.after == c.pattern ? 1.0f : 2.0f);
  }
}

TEST_F(SequencerTest, VolumeColumnSetsTheChannelGain) {
  struct Case {
    int volume;
    float gain;
  };
  StartBlank();
  for (const Case& c : {Case{31, 0}, Case{1, 0}, Case{30, 0.5f}, Case{16, 15.0f / 29 * 0.5f}}) {
    SCOPED_TRACE(c.volume);
    audio->commands.clear();
    player->p_Zelk_PlayNote(2, 0, c.volume, 0, 0);
    ASSERT_EQ(audio->Of('V', ChannelOf(2)).size(), 1u);
    EXPECT_FLOAT_EQ(Last('V', ChannelOf(2)), c.gain);
  }
}

TEST_F(SequencerTest, NotesPlayAtTheirPitchTimesTheChordKey) {
  struct Case {
    int voice, note;
    char key;
    float rate;  // -1: the channel's rate is left alone
  };
  const Case cases[] = {
      {2, 13, 'q', 1.0f}, {2, 13, 'j', 0.891f}, {4, 25, 'z', 1.0f}, {3, 1, 'i', 1.0f}, {3, 32, 'q', 2.996f},
      {0, 13, 'j', -1},  // drums are not transposed
  };
  StartBlank();
  const std::string lead = "lead" + std::to_string(player->instrumentChoice[3]) + ".wav";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "voice " << c.voice << " note " << c.note << " key " << c.key);
    player->chordQueue = String(std::string(1, c.key));
    audio->commands.clear();
    player->p_Zelk_PlayNote(c.voice, c.note, 0, 0, 0);
    const int channel = ChannelOf(c.voice);
    EXPECT_FLOAT_EQ(Last('R', channel), c.rate);
    if (c.voice >= 2) {
      EXPECT_FLOAT_EQ(Last('P', channel), 1.0f) << "melodic notes loop";
      EXPECT_EQ(player->voiceEnvelope[c.voice], 1.5f);
    } else {
      EXPECT_FLOAT_EQ(Last('P', channel), 0.0f);
      EXPECT_FLOAT_EQ(Last('N', channel), -0.35f);
      EXPECT_EQ(player->voiceRate[c.voice], 1.0f);
    }
    if (c.voice == 2) {
      EXPECT_EQ(LastSound(channel), lead);
    }
  }
}

TEST_F(SequencerTest, PitchEffectsBendTheRateWithinTheirLimits) {
  struct Case {
    int effect, parameter;
    float from, to;
  };
  const Case cases[] = {
      {1, 31, 3.9f, 4.0f}, {4, 31, 1.0f, 0.25f}, {1, 18, 1.0f, 1.1f},
      {2, 45, 1.0f, 0.75f}, {3, 15, 1.0f, 2.0f}, {2, 180, 1.0f, 0.25f},
  };
  StartBlank();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " parameter " << c.parameter);
    player->voiceRate[3] = c.from;
    audio->commands.clear();
    player->p_Zelk_PlayNote(3, 0, 0, c.effect, c.parameter);
    EXPECT_FLOAT_EQ(player->voiceRate[3], c.to);
    EXPECT_FLOAT_EQ(Last('R', ChannelOf(3)), c.to);
  }
  // A muted voice ignores its effects.
  player->voiceMuted[3] = 1;
  audio->commands.clear();
  player->p_Zelk_PlayNote(3, 13, 0, 1, 31);
  EXPECT_TRUE(audio->Of('R', ChannelOf(3)).empty());
  EXPECT_TRUE(audio->Of('P', ChannelOf(3)).empty());
}

TEST_F(SequencerTest, EnvelopeDecaysAndSilencesOnItsRow) {
  struct Case {
    int voice, note, volume;
    int firstDecayRow, silentRow;  // counted from the row of the note
  };
  const Case cases[] = {
      {2, 13, 30, 5, 15},  // melodic note
      {0, 13, 30, 4, 14},  // drum hit with a volume
      {1, 17, 0, 30, 40},  // drum hit keeping the old volume
  };
  StartBlank();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "voice " << c.voice << " volume " << c.volume);
    const int channel = ChannelOf(c.voice);
    player->voiceVolume[c.voice] = 0.6f;
    player->p_Zelk_PlayNote(c.voice, c.note, c.volume, 0, 0);
    float gain = c.volume > 0 ? 0.5f : 0.3f;
    for (int r = 1; r <= c.silentRow + 2; ++r) {
      audio->commands.clear();
      player->p_Zelk_PlayNote(c.voice, 0, 0, 0, 0);
      const std::vector<Command> set = audio->Of('V', channel);
      if (r < c.firstDecayRow) {
        ASSERT_TRUE(set.empty()) << "row " << r;
        continue;
      }
      ASSERT_EQ(set.size(), 1u) << "row " << r;
      if (r < c.silentRow) {
        ASSERT_GT(set[0].value, 0) << "row " << r;
        ASSERT_LT(set[0].value, gain) << "row " << r;
        gain = set[0].value;
      } else {
        ASSERT_EQ(set[0].value, 0) << "row " << r;
      }
    }
  }
}

TEST_F(SequencerTest, LeadInPlaysAMutedVoiceInTheLastRowsBeforeItComesIn) {
  struct Case {
    int passesLeft, row, fill, muteNext;
    bool plays;
  };
  const Case cases[] = {
      {1, 56, 1, 0, true}, {1, 63, 1, 0, true}, {1, 55, 1, 0, false},
      {2, 60, 1, 0, false}, {1, 60, 0, 0, false}, {1, 60, 1, 1, false},
  };
  StartBlank();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "passes " << c.passesLeft << " row " << c.row << " fill " << c.fill
                                    << " mute next " << c.muteNext);
    player->voiceMuted[4] = 1;
    player->passesLeft = c.passesLeft;
    player->row = c.row;
    player->voiceFill[4] = c.fill;
    player->voiceMuteNext[4] = c.muteNext;
    audio->commands.clear();
    player->p_Zelk_PlayNote(4, 13, 20, 0, 0);
    EXPECT_EQ(audio->Of('P', ChannelOf(4)).size(), c.plays ? 1u : 0u);
  }
}

TEST_F(SequencerTest, PauseHaltsTheRowsAndCutsTheVoices) {
  StartBlank();
  for (int v = 0; v < 5; ++v) SetCells(0, v, 0, 13, 30);
  PlayRow();
  ASSERT_EQ(player->row, 1);
  for (int v = 0; v < 5; ++v) ASSERT_EQ(player->voiceSounding[v], 1) << v;

  // Paused: every update cuts what sounds and puts the next row 150 ms off.
  audio->commands.clear();
  host.now += 500;
  player->p_Zelk_Alive_U(1, 1);
  EXPECT_EQ(player->nextRowTime, host.now + 150);
  for (int v = 0; v < 5; ++v) {
    EXPECT_EQ(audio->Of('S', ChannelOf(v)).size(), 1u) << v;
    EXPECT_EQ(player->voiceSounding[v], 0) << v;
  }
  host.now += 1000;
  player->p_Zelk_Alive_U(1, 1);
  EXPECT_EQ(player->nextRowTime, host.now + 150);
  EXPECT_EQ(player->row, 1);
  EXPECT_EQ(audio->commands.size(), 5u);

  // The rows go on 150 ms after the pause ends.
  host.now += 150;
  player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->row, 1);
  host.now += 1;
  player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->row, 2);

  // Music switched off without a pause: voices cut, the schedule kept, and
  // the rows that fell due play one per update when it is back on.
  player->row = 0;
  PlayRow();
  audio->commands.clear();
  const int due = player->nextRowTime;
  host.now = due + 5 * 80 + 1;
  player->p_Zelk_Alive_U(0, 0);
  EXPECT_EQ(player->nextRowTime, due);
  EXPECT_EQ(audio->Of('S', ChannelOf(2)).size(), 1u);
  for (int update = 0; update < 6; ++update) player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->row, 7);
  player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->row, 7);

  // Stopped: nothing more plays.
  player->p_Zelk_Stop(1);
  EXPECT_EQ(player->playState, 0);
  audio->commands.clear();
  host.now += 10000;
  for (int update = 0; update < 3; ++update) player->p_Zelk_Alive_U(0, 1);
  EXPECT_EQ(player->row, 7);
  EXPECT_TRUE(audio->commands.empty());
}

TEST_F(SequencerTest, ChordStringsLastFourPassesAndSectionsDrawVoicesAnew) {
  StartLoaded("Retro/Dunrake");
  std::set<std::string> chords;
  for (int k = 0; k <= 4; ++k) chords.insert(player->p_Zelk_GetChord(k).ToUtf8());
  std::string keys;
  std::set<std::string> patternChoices;
  int sections = 0;
  for (int pass = 0; pass < 48; ++pass) {
    keys += static_cast<char>(player->chordQueue[0]);
    const int section = player->sectionIndex;
    const Array<int> muteNext = player->voiceMuteNext;
    do {
      PlayRow();
      // The transposition of the pass is its key's pitch.
      ASSERT_EQ(player->chordPitch, player->p_GetPitch_Alpha(keys.back()));
    } while (player->row != 0);
    if (player->sectionIndex == section) continue;
    ++sections;
    ASSERT_EQ(player->sectionIndex, section + 1);
    EXPECT_TRUE(player->passesLeft == 2 || player->passesLeft == 4) << player->passesLeft;
    std::string patterns;
    for (int v = 0; v < 5; ++v) {
      EXPECT_GE(player->voicePattern[v], 0);
      EXPECT_LE(player->voicePattern[v], player->lastPattern[v]);
      patterns += std::to_string(player->voicePattern[v]) + ",";
      if (v > 0 || muteNext[1] == 0) {
        EXPECT_EQ(player->voiceMuted[v], muteNext[v]) << "voice " << v;
      }
    }
    EXPECT_FALSE(player->voiceMuted[0] == 1 && player->voiceMuted[1] == 1);
    patternChoices.insert(patterns);
  }
  EXPECT_EQ(keys.substr(0, 4), "qqjj");
  std::set<std::string> used;
  for (size_t at = 0; at < keys.size(); at += 4) {
    const std::string block = keys.substr(at, 4);
    EXPECT_TRUE(chords.count(block)) << block;
    used.insert(block);
  }
  EXPECT_GE(used.size(), 2u);
  EXPECT_GE(sections, 12);
  EXPECT_GE(patternChoices.size(), 4u);
}

TEST_F(SequencerTest, RandDrawsWholeNumbersFromBothEndsOfItsRange) {
  vt_random_Seed = 1;
  player->p_Rand(0, 1);
  EXPECT_EQ(static_cast<uint32_t>(vt_random_Seed), 1664525u + 1013904223u);
  int counts[6] = {};
  for (int i = 0; i < 4000; ++i) {
    const int r = player->p_Rand(1, 4);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    ++counts[r];
  }
  for (int r = 1; r <= 4; ++r) EXPECT_NEAR(counts[r], 1000, 150) << r;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(player->p_Rand(0, 0), 0);
}

}  // namespace
