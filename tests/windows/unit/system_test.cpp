// Windows' half of the base, on the real file system of the Windows (or
// Wine) it runs on: binary files, replacing a file that exists, the save
// lock, folder names beyond ASCII, drive-letter paths and the user's folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "base/game_folders.h"
#include "base/state_file.h"
#include "base/system.h"
#include "base/system_windows.h"

namespace {

// A new empty folder under the system's temporary folder, removed with its
// content afterwards; its name holds letters beyond ASCII.
class TemporaryFolder {
 public:
  // The process id and a counter shared by all instances give each folder made in one run its own
  // name; GetTempPathW ends its result with a backslash, so the prefix is appended directly.
  TemporaryFolder() {
    wchar_t base[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, base);
    path = vt_windows_Utf8(base) + "brakkel-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(++made) + "-M\xC3\xBCller";
    std::filesystem::create_directories(vt_system_Path(path));
  }
  ~TemporaryFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(vt_system_Path(path), ignored);
  }
  // A name that holds backslashes makes a nested path, which the folder tests below rely on.
  std::string Join(const std::string& name) const { return path + "\\" + name; }
  // Counts only direct entries, so the save tests can see a temporary file left beside the saved
  // one.
  size_t Entries() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(vt_system_Path(path))) ++count;
    return count;
  }

  std::string path;

 private:
  static inline int made = 0;
};

// Bytes that text mode would change: CR LF read as LF, Ctrl-Z as the end.
const std::string TextModeBait("a\r\n\x1A\0b\r", 7);

// Each reader must give back all seven bytes unchanged, the stream opened with plain "w" included,
// so none may translate line ends or stop at the end-of-file byte.
TEST(WindowsFiles, BinaryBytesComeBackAsWrittenThroughEveryReader) {
  TemporaryFolder folder;
  const std::string file = folder.Join("state");
  ASSERT_EQ(vt_files_ReplaceFile(file, TextModeBait), 0);
  EXPECT_EQ(vt_files_ReadSmallFile(file, vt_files_MaxStateBytes), TextModeBait);
  FILE* stream = vt_files_OpenRegular(file);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(vt_files_ReadStream(stream), TextModeBait);
  std::fclose(stream);
  FILE* written = vt_system_OpenFile(folder.Join("written"), "w");
  ASSERT_NE(written, nullptr);
  std::fwrite(TextModeBait.data(), 1, TextModeBait.size(), written);
  std::fclose(written);
  EXPECT_EQ(vt_files_ReadSmallFile(folder.Join("written"), 100), TextModeBait);
}

// The content shrinks from the second save to the third, so writing over the old file in place
// would leave its tail; one entry after each save means no temporary copy stayed.
TEST(WindowsFiles, ASaveAfterASaveReplacesTheFileAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  const std::string file = folder.Join(".vantelstate");
  for (const char* content : {"first", "second save", "3"}) {
    std::string why;
    ASSERT_EQ(vt_files_ReplaceFile(file, content, &why), 0) << why;
    EXPECT_EQ(vt_files_ReadSmallFile(file, vt_files_MaxStateBytes), content);
    EXPECT_EQ(folder.Entries(), 1u);
  }
}

// A read-only file, a folder and a file whose parent is missing each give -1 with a reason; only
// the first two have an exact expected message.
TEST(WindowsFiles, WhatCannotBeReplacedSaysWhyAndStaysAsItWas) {
  TemporaryFolder folder;
  const std::string readOnly = folder.Join("read-only");
  ASSERT_EQ(vt_files_ReplaceFile(readOnly, "kept"), 0);
  ::SetFileAttributesW(vt_windows_Wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string inFolder = folder.Join("sub");
  ASSERT_TRUE(vt_system_MakeFolder(inFolder));
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {readOnly, "the file is read-only"},
      {inFolder, std::strerror(EISDIR)},
      {folder.Join("missing\\file"), nullptr},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(vt_files_ReplaceFile(c.path, "new", &why), -1) << c.path;
    if (c.why) {
      EXPECT_EQ(why, c.why) << c.path;
    }
    EXPECT_FALSE(why.empty()) << c.path;
  }
  EXPECT_EQ(vt_files_ReadSmallFile(readOnly, 100), "kept");
  ::SetFileAttributesW(vt_windows_Wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  // The file and the sub-folder, and nothing a failed attempt left behind.
  EXPECT_EQ(folder.Entries(), 2u);
}

// errno is cleared so EISDIR can only come from the open; 101 bytes against a limit of 100 show
// that a file over the limit reads as empty, not cut short.
TEST(WindowsFiles, OnlyRegularFilesAreRead) {
  TemporaryFolder folder;
  errno = 0;
  EXPECT_EQ(vt_files_OpenRegular(folder.path), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(vt_files_OpenRegular(folder.Join("missing")), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(vt_files_ReadSmallFile(folder.path, 100), "");
  ASSERT_EQ(vt_files_ReplaceFile(folder.Join("big"), std::string(101, 'x')), 0);
  EXPECT_EQ(vt_files_ReadSmallFile(folder.Join("big"), 100), "");
}

// Only the state file's name with a dot and six more characters goes: five or seven characters, or
// another base name, stay, so three of four entries remain.
TEST(WindowsFiles, LeftoversOfAKilledSaveAreRemovedAndNothingElse) {
  TemporaryFolder folder;
  const std::string state = folder.Join(".vantelstate");
  for (const char* name : {".vantelstate.a1B2c3", ".vantelstate.a1B2c", ".vantelstate.a1B2c3d", "other.a1B2c3"}) {
    ASSERT_EQ(vt_files_ReplaceFile(folder.Join(name), "x"), 0);
  }
  vt_files_RemoveLeftovers({state});
  EXPECT_EQ(folder.Entries(), 3u);
  EXPECT_FALSE(std::filesystem::exists(vt_system_Path(folder.Join(".vantelstate.a1B2c3"))));
}

// The optional lets the first lock be released at a chosen point; while it is held a second lock
// waiting 50 ms fails, after the reset one with no wait succeeds, and a missing folder is never
// locked.
TEST(WindowsFiles, TheSaveLockIsHeldByOneAtATime) {
  TemporaryFolder folder;
  std::optional<VtFolderLock> first(std::in_place, folder.path, std::chrono::milliseconds(0));
  EXPECT_TRUE(first->Held());
  EXPECT_FALSE(VtFolderLock(folder.path, std::chrono::milliseconds(50)).Held());
  first.reset();
  EXPECT_TRUE(VtFolderLock(folder.path, std::chrono::milliseconds(0)).Held());
  EXPECT_FALSE(VtFolderLock(folder.Join("missing"), std::chrono::milliseconds(0)).Held());
}

// Every missing parent of the state file is created, but not the file itself; FolderOf gives the
// path up to the last separator.
TEST(WindowsFolders, TheStateFolderIsMadeWithEveryParentWhateverItsName) {
  TemporaryFolder folder;
  const std::string state = folder.Join("J\xC3\xBCrgen\\\xE5\xB1\xB1\\Brakkel\\.vantelstate");
  ASSERT_TRUE(vt_folders_MakeStateFolder(state));
  ASSERT_EQ(vt_files_ReplaceFile(state, "progress"), 0);
  EXPECT_EQ(vt_files_ReadSmallFile(state, 100), "progress");
  EXPECT_TRUE(vt_system_IsFolder(vt_files_FolderOf(state)));
  EXPECT_EQ(vt_files_FolderOf(state), folder.Join("J\xC3\xBCrgen\\\xE5\xB1\xB1\\Brakkel"));
  // A file in the way of a folder.
  ASSERT_EQ(vt_files_ReplaceFile(folder.Join("file"), "x"), 0);
  // "file" is a regular file, so no folder can be made below it.
  EXPECT_FALSE(vt_folders_MakeStateFolder(folder.Join("file\\Brakkel\\.vantelstate")));
}

TEST(WindowsFolders, AnInstalledGameKeepsItsProgressInTheRoamingAppData) {
  TemporaryFolder folder;
  const std::wstring appData = vt_windows_Wide(folder.path);
  // Asked with no buffer, the call returns the size needed with the terminator, or zero when
  // APPDATA is unset, so the copy fits and is restored only if it existed.
  const DWORD had = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  std::wstring saved(had, L'\0');
  if (had) ::GetEnvironmentVariableW(L"APPDATA", saved.data(), had);
  ::SetEnvironmentVariableW(L"APPDATA", appData.c_str());
  EXPECT_EQ(vt_folders_UserStateFileHere(), folder.path + "\\Brakkel\\.vantelstate");
  ::SetEnvironmentVariableW(L"APPDATA", L"relative\\folder");
  // A relative APPDATA gives an empty result, as an unset one does below.
  EXPECT_EQ(vt_folders_UserStateFileHere(), "");
  ::SetEnvironmentVariableW(L"APPDATA", nullptr);
  EXPECT_EQ(vt_folders_UserStateFileHere(), "");
  if (had) ::SetEnvironmentVariableW(L"APPDATA", saved.c_str());
}

// A drive letter is absolute only with a separator of either kind after it, and two leading
// separators mark a share; drive-relative, root-relative, bare-drive and empty paths are not.
TEST(WindowsPaths, DriveLettersAndSharesAreAbsolute) {
  const struct {
    const char* path;
    bool absolute;
  } cases[] = {{"C:\\Games", true}, {"c:/games", true}, {"\\\\server\\share", true}, {"//server/share", true},
               {"C:games", false}, {"\\Games", false}, {"Games\\x", false}, {"", false}, {"C:", false}};
  for (const auto& c : cases) EXPECT_EQ(vt_system_IsAbsolute(c.path), c.absolute) << c.path;
}

// Backslashes and multibyte letters pass through, while the bytes 0x1B and 0xFF become backslash-x
// escapes with two uppercase hex digits.
TEST(WindowsPaths, PrintedNamesKeepTheirBackslashes) {
  const struct {
    const char* name;
    const char* printed;
  } cases[] = {{"C:\\Users\\M\xC3\xBCller\\x.brkr", "C:\\Users\\M\xC3\xBCller\\x.brkr"},
               {"a\x1B[2Jb", "a\\x1B[2Jb"},
               {"bad\xFFname", "bad\\xFFname"}};
  for (const auto& c : cases) EXPECT_EQ(vt_files_Printable(c.name), c.printed) << c.name;
  // Either separator counts, so the last one, a forward slash here, splits off "c".
  EXPECT_EQ(vt_files_FolderOf("C:\\a\\b/c"), "C:\\a\\b");
}

TEST(WindowsPaths, TheProgramKnowsItsOwnPath) {
  const std::string executable = vt_folders_Executable();
  EXPECT_TRUE(vt_system_IsAbsolute(executable)) << executable;
  EXPECT_NE(executable.find("test_"), std::string::npos) << executable;
}

}  // namespace
