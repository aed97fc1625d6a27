// Without any usable OpenAL device the game still runs, silently. OpenAL
// Soft reads its configuration once per process, so the check runs this
// test again in a child process whose configuration names no usable driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "audio/device_opening.h"
#include "audio/sound.h"
#include "tests/audio/audio_fixture.h"
#include "tests/audio/sound_files.h"

namespace {

// Runs this one test in a child process with ALSOFT_CONF set to config;
// returns the child's exit status and leaves its standard output in out.
int RunThisTestInChild(const std::string& config, const std::string& out) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("BRAKKEL_AUDIO_CHILD", "1", 1);
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=AudioWithoutDevice.*";
    char* argv[] = {self, filter, nullptr};
    ::execv(self, argv);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountLines(const std::string& text, const std::string& line) {
  int count = 0;
  for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
    if (at == 0 || text[at - 1] == '\n') ++count;
  return count;
}

TEST(AudioWithoutDevice, ReportsTheMissingDeviceAndRunsSilently) {
  if (!std::getenv("BRAKKEL_AUDIO_CHILD")) {
    TempFolder folder;
    WriteBytes(folder / "alsoft.conf", "[general]\ndrivers = no-such-driver\n");
    EXPECT_EQ(RunThisTestInChild(folder / "alsoft.conf", folder / "out.txt"), 0);
    const std::string out = ReadBytes(folder / "out.txt");
    EXPECT_EQ(CountLines(out, "OpenAl error: alcOpenDevice failed"), 1) << out;
    EXPECT_EQ(out.find("alcCreateContext"), std::string::npos);
    EXPECT_EQ(out.find("alcMakeContextCurrent"), std::string::npos);
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return;
  }

  // In the child: every operation works and nothing sounds. The device is
  // opened ahead, as the program does.
  TempFolder folder;
  VtLoopGame host{nullptr};
  VtLoopGame::_loopGame = &host;
  vt_audio_BeginOpeningDevice();
  gxtkAudio audio(&host);
  vt_audio_SetAudioDevice(&audio);
  EXPECT_EQ(audio.AlcDevice(), nullptr);
  EXPECT_EQ(audio.AlcContext(), nullptr);

  WriteBytes(folder / "tone.wav", PcmWav(1, 22050, 16, SineTone16(22050, 440, 0.5)));
  c_Sound* sound = vt_audio_LoadSound(String(folder / "tone.wav"));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->sample->buffer, 0u);
  vt_audio_SetChannelVolume(0, 0.5f);
  vt_audio_SetChannelPan(0, 0.3f);
  vt_audio_SetChannelRate(0, 1.5f);
  vt_audio_PlaySound(sound, 0, 1);
  audio.Suspend();
  audio.Resume();
  audio.PauseChannel(0);
  audio.ResumeChannel(0);
  EXPECT_EQ(audio.ChannelState(0), vt_audio::ChannelStopped);  // a silent sound has always finished
  vt_audio_StopChannel(0);

  EXPECT_EQ(vt_audio_PlayMusic(String(folder / "tone.wav"), 1), 0);
  vt_audio_PauseMusic();
  vt_audio_ResumeMusic();
  EXPECT_EQ(vt_audio_PlayMusic(String(folder / "missing.ogg"), 1), -1);
  vt_audio_StopMusic();
  sound->sample->Discard();
  EXPECT_TRUE(audio.Discarded().empty());
  delete sound;
  vt_audio_SetAudioDevice(nullptr);
  VtLoopGame::_loopGame = nullptr;
}

}  // namespace
