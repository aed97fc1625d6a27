/*
 * Tests the host's file services: mapping data names to vantel URLs and URLs to paths, opening and
 * whole-file reading with refusals for non-regular or oversized files, text decoding by byte-order
 * mark with a per-byte fallback, saving state, filling the date, starting the URL opener, and
 * escaping printed file names. The fixture gives each test a temporary folder, a scope over it and
 * a host, so the relative paths the tests write and the host resolves meet in that folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/files/temp_folder.h"
#include "game/frontend/replay_files.h"
#include "base/data_path.h"
#include "base/game_folders.h"
#include "base/state_file.h"
#include "host/vt_game.h"
#include "platform/linux/url_opener.h"

namespace {

// Every test works in a fresh temporary working folder, as the game works
// in its own folder.
class FileServices : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the folder exists before the scope takes it and the
  // host comes last.
  TempFolder folder;
  WorkingFolderScope inFolder{folder.path};
  VtLoopGame host{nullptr};
};

// Each int becomes one UTF-16 code unit, so expectations can name code points such as 0x20AC
// directly.
std::u16string Chars(std::initializer_list<int> codes) {
  std::u16string text;
  for (int code : codes) text.push_back(static_cast<char16_t>(code));
  return text;
}

TEST_F(FileServices, DataNamesBecomeUrlsAndUrlsBecomePaths) {
  const struct {
    const char* name;
    const char* fixed;
  } fixes[] = {
      {"graphics/logo.png", "vantel://data/graphics/logo.png"},
      {"./save.txt", "./save.txt"},
      {"/tmp/x", "/tmp/x"},
      {"C:/x", "C:/x"},
      {"a/b:/c", "vantel://data/a/b:/c"},
      {"vantel://data/x", "vantel://data/x"},
  };
  for (const auto& c : fixes) EXPECT_EQ(vt_data_FixDataPath(c.name).ToUtf8(), c.fixed) << c.name;

  const struct {
    const char* url;
    const char* path;
  } maps[] = {
      {"vantel://data/graphics/logo.png", "./data/graphics/logo.png"},
      {"vantel://internal/a.txt", "./internal/a.txt"},
      {"vantel://external/b.txt", "./external/b.txt"},
      {"vantel://dat/x", ""},
      {"vantel:other", ""},
      {"Vantel://data/x", "Vantel://data/x"},  // case-sensitive: not a URL
      {"/tmp/x", "/tmp/x"},
  };
  // Only the roots data, internal and external map to "./<root>/..."; an unknown root or malformed
  // vantel URL maps to empty, and the scheme is matched case-sensitively.
  for (const auto& c : maps) EXPECT_EQ(host.PathToFilePath(c.url).ToUtf8(), c.path) << c.url;
}

TEST_F(FileServices, OpensDataUrlsInTheDataFolderAndNothingForUnknownUrls) {
  std::filesystem::create_directories("data/graphics");
  WriteBytes("data/graphics/logo.png", "logo");
  // A decoy file named dat sits in the folder; the unknown root must still open nothing.
  WriteBytes("dat", "not this");
  FILE* file = host.OpenFile(vt_data_FixDataPath("graphics/logo.png"), "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(host.OpenFile("vantel://dat/x", "rb"), nullptr);
  EXPECT_EQ(host.OpenFile("vantel://data/missing", "rb"), nullptr);
}

TEST_F(FileServices, DecodesTextFilesByTheirMarksAndFallsBackToBytes) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"UTF-8", "a\xC3\xA9\xE2\x82\xAC", Chars({'a', 0xE9, 0x20AC})},
      {"UTF-8 with its mark", "\xEF\xBB\xBFhi", u"hi"},
      {"UTF-16 big-endian, odd byte dropped", std::string("\xFE\xFF\x00\x41\x20\xAC\x7F", 7), Chars({'A', 0x20AC})},
      {"UTF-16 little-endian", std::string("\xFF\xFE\x41\x00\xAC\x20", 6), Chars({'A', 0x20AC})},
      {"only a UTF-16 mark", "\xFE\xFF", u""},
      {"four-byte sequence", "\xF0\x9F\x98\x80", Chars({240, 159, 152, 128})},
      {"stray continuation byte", "ab\x80", Chars({'a', 'b', 0x80})},
      {"sequence cut off at the end", "x\xE2\x82", Chars({'x', 0xE2, 0x82})},
      {"wrong continuation byte", "\xC3\x41", Chars({0xC3, 0x41})},
      {"invalid after a UTF-8 mark", "\xEF\xBB\xBF\xFFz", Chars({0xFF, 'z'})},
      {"two bytes of a mark are not a mark", "\xEF\xBB", Chars({0xEF, 0xBB})},
      {"empty", "", u""},
  };
  // Invalid UTF-8 falls back to one code unit per byte (e.g. "ab\x80" gives 'a', 'b', 0x80),
  // four-byte sequences included; UTF-16 marks pick the byte order and drop a trailing odd byte.
  for (const auto& c : cases) {
    WriteBytes("text", c.bytes);
    EXPECT_EQ(host.LoadString("text").Chars(), c.text) << c.what;
  }
  EXPECT_EQ(host.LoadString("missing").Chars(), u"");
}

TEST_F(FileServices, ReadsFilesLongerThanOneBlockWhole) {
  // The euro sign straddles the first block boundary.
  const std::string bytes = std::string(4095, 'x') + "\xE2\x82\xAC" + std::string(2 * 4096, 'y');
  WriteBytes("long", bytes);
  const String text = host.LoadString("long");
  ASSERT_EQ(text.Length(), 4095 + 1 + 2 * 4096);
  EXPECT_EQ(text[4095], 0x20AC);
  EXPECT_EQ(text[4096], 'y');

  int length = -1;
  // LoadData sets length and returns an array freed with delete[]; a missing file gives nullptr.
  unsigned char* data = host.LoadData("long", length);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length)), bytes);
  delete[] data;
  EXPECT_EQ(host.LoadData("missing", length), nullptr);
}

// A data file that is not a regular file, or is larger than a whole-file
// read takes in, opens as nothing at once: nothing blocks, nothing grows.
TEST_F(FileServices, DataFilesThatAreNotRegularOrTooLargeReadAsNone) {
  std::filesystem::create_directories("data/folder");
  // A FIFO without a writer, a link to an endless device and a folder cover the non-regular cases.
  ASSERT_EQ(::mkfifo("data/fifo", 0600), 0);
  std::filesystem::create_symlink("/dev/zero", "data/zero");
  {
    std::ofstream huge("data/huge", std::ios::binary);  // sparse: no disk used
    // Seeking to the limit and writing one byte makes the file exactly vt_files_MaxDataBytes + 1
    // bytes long.
    huge.seekp(static_cast<std::streamoff>(vt_files_MaxDataBytes));
    huge.put('x');
  }
  const struct {
    const char* name;
    bool opens;
  } cases[] = {{"folder", false}, {"fifo", false}, {"zero", false}, {"huge", true}};
  for (const auto& c : cases) {
    const String url = vt_data_FixDataPath(c.name);
    FILE* file = host.OpenFile(url, "rb");
    EXPECT_EQ(file != nullptr, c.opens) << c.name;
    if (file) std::fclose(file);
    int length = -1;
    EXPECT_EQ(host.LoadData(url, length), nullptr) << c.name;
    EXPECT_EQ(host.LoadString(url).Length(), 0) << c.name;
  }
}

// State lives in .vantelstate as UTF-8 without a mark; an empty save truncates it to zero bytes,
// and a mark written by another program is stripped on load.
TEST_F(FileServices, SavesStateAsBareUtf8AndLoadsItBack) {
  EXPECT_EQ(host.LoadState().Chars(), u"");  // no file yet
  const String state(Chars({'a', 0xE9, 0x20AC}));
  EXPECT_EQ(host.SaveState(state), 0);
  EXPECT_EQ(ReadBytes(".vantelstate"), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(host.LoadState(), state);

  EXPECT_EQ(host.SaveState(String()), 0);
  EXPECT_EQ(ReadBytes(".vantelstate"), "");

  WriteBytes(".vantelstate", "\xEF\xBB\xBFok");
  EXPECT_EQ(host.LoadState().Chars(), u"ok");
}

TEST_F(FileServices, DateFillsOnlyWhatTheArrayHolds) {
  Array<int> date(9);
  // The -5 sentinels show that GetDate writes nothing past the first seven entries.
  date[7] = date[8] = -5;
  host.GetDate(date);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(date[0], local.tm_year + 1900);
  EXPECT_GE(date[1], 1);
  EXPECT_LE(date[1], 12);
  EXPECT_GE(date[2], 1);
  EXPECT_LE(date[3], 23);
  // Up to 60 allows a leap second.
  EXPECT_LE(date[5], 60);
  EXPECT_EQ(date[6], 0);
  EXPECT_EQ(date[7], -5);
  EXPECT_EQ(date[8], -5);

  Array<int> two(2);
  host.GetDate(two);
  EXPECT_EQ(two[0], local.tm_year + 1900);
  Array<int> none;
  host.GetDate(none);  // nothing to fill, nothing touched
}

// The address reaches the opener as one argument, exactly, however much it
// looks like shell syntax; the call does not wait and leaves no zombie.
TEST_F(FileServices, OpenUrlStartsTheOpenerWithTheAddressAsOneArgument) {
  const std::string bin = folder / "bin";
  const std::string out = folder / "opened";
  std::filesystem::create_directories(bin);
  // The fake opener writes its argument count and first argument to a .part file and renames it,
  // so the poll never reads a half-written result.
  WriteBytes(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".part'\nmv '" + out + ".part' '" + out + "'\n");
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Putting bin first on PATH makes the opener find this script instead of the system's.
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

  // U+0141 keeps only its low byte, 0x41.
  const String address = String("https://x.test/a b?q=1&r=$(touch pwned);`touch pwned2`|'\"\\") + String::FromChar(0x141);
  host.SetUrlOpener(vt_linux_OpenUrl);
  host.OpenUrl(address);
  setenv("PATH", oldPath.c_str(), 1);

  // The call does not wait, so the test polls for up to 500 × 10 ms = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // "1" is the argument count; U+0141 arrives as 'A', and no shell expanded the $( ) or backticks,
  // so neither touch ran.
  EXPECT_EQ(ReadBytes(out), "1\nhttps://x.test/a b?q=1&r=$(touch pwned);`touch pwned2`|'\"\\A\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
  // errno is cleared first so that ECHILD can only come from this waitpid.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // no child of ours is left to reap
  EXPECT_EQ(errno, ECHILD);
}

// A file name is printed as it is unless it holds what a terminal would act
// on or what could pass for another name.
TEST_F(FileServices, FileNamesArePrintedWithControlCharactersEscaped) {
  const struct {
    std::string name, printed;
  } cases[] = {
      {"replays/best-mode1.brkr", "replays/best-mode1.brkr"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.brkr", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.brkr"},
      {"\x1B[2Jcleared", "\\x1B[2Jcleared"},
      {"two\nlines\r\t", "two\\x0Alines\\x0D\\x09"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x9B" "31m", "c1 \\xC2\\x9B31m"},  // U+009B, the eight-bit CSI
      {"latin1 \xE9t\xE9", "latin1 \\xE9t\\xE9"},
      {"cut \xE2\x82", "cut \\xE2\\x82"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
  };
  // Valid UTF-8 passes unchanged; control bytes, UTF-8 C1 controls, and cut-off, overlong or
  // Latin-1 bytes become \xHH each, and a backslash is doubled so that no escape can be forged.
  for (const auto& c : cases) EXPECT_EQ(vt_files_Printable(c.name), c.printed) << c.printed;

  // Where names are printed: a refused replay, and a data file that cannot be read.
  const std::string strange = "\x1B]0;title\x07.brkr";
  // The refusal reason is the escaped name followed by the system error text.
  EXPECT_EQ(vt_replay_ReadFile(strange).reason, "\\x1B]0;title\\x07.brkr: No such file or directory");
  testing::internal::CaptureStderr();
  // stderr is captured so that the whole printed line, prefix and error text included, can be
  // compared.
  vt_folders_ReportUnreadable("./data/\x1B[31mred.png", ENOENT);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brakkel: cannot read data file ./data/\\x1B[31mred.png: No such file or directory\n");
}

}  // namespace
