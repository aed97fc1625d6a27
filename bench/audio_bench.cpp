// What starting the play tune costs: the first start decodes the whole
// 60-second Ogg file and uploads it, a later start of the same file only
// restarts the music channel. Runs on OpenAL Soft's null output device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "audio/sound.h"
#include "bench/bench_support.h"
#include "base/state_file.h"
#include "host/vt_game.h"

namespace {

const String Tune = String(BRAKKEL_SOURCE_DIR) + String("/data/sfx/Zirevuvi.ogg");

struct AudioHost {
  AudioHost() {
    bench::UseNullAudio();
    VtLoopGame::_loopGame = &host;
    audio = std::make_unique<gxtkAudio>(&host);
    vt_audio_SetAudioDevice(audio.get());
  }
  ~AudioHost() {
    vt_audio_SetAudioDevice(nullptr);
    audio.reset();
    VtLoopGame::_loopGame = nullptr;
  }
  VtLoopGame host{nullptr};
  std::unique_ptr<gxtkAudio> audio;
};

// A fresh device each time: nothing decoded yet.
void BM_FirstPlayMusicOfTheTune(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<AudioHost>();
    state.ResumeTiming();
    if (vt_audio_PlayMusic(Tune, 1) != 0) state.SkipWithError("the tune did not load");
    state.PauseTiming();
    fixture.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPlayMusicOfTheTune)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every new play and tower starts the same tune again.
void BM_PlayMusicOfTheSameTuneAgain(benchmark::State& state) {
  AudioHost fixture;
  if (vt_audio_PlayMusic(Tune, 1) != 0) state.SkipWithError("the tune did not load");
  const int decodes = fixture.audio->DecodeCount();
  for (auto _ : state) vt_audio_PlayMusic(Tune, 1);
  state.counters["decodes"] = fixture.audio->DecodeCount() - decodes;
}
BENCHMARK(BM_PlayMusicOfTheSameTuneAgain)->Unit(benchmark::kMicrosecond);

// The tune followed by a tail up to the data-size bound, zeros (argument 0)
// or random junk (1), as a damaged copy may be: the first start reads the
// whole file once to find the tune's end.
void BM_FirstPlayMusicOfATuneWithATailUpToTheDataBound(benchmark::State& state) {
  bench::EnterScratchFolder();
  const std::string path = std::filesystem::absolute("tailed.ogg").string();
  {
    std::ifstream in(Tune.ToUtf8(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t tuneBytes = bytes.size();
    bytes.resize(vt_files_MaxDataBytes, '\0');
    uint32_t junk = 28;
    if (state.range(0) == 1) {
      for (size_t i = tuneBytes; i < bytes.size(); ++i) {
        junk = junk * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(junk >> 24);
      }
    }
    std::ofstream(path, std::ios::binary) << bytes;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<AudioHost>();
    state.ResumeTiming();
    if (vt_audio_PlayMusic(String(path), 1) != 0) state.SkipWithError("the tune did not load");
    state.PauseTiming();
    fixture.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPlayMusicOfATuneWithATailUpToTheDataBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
