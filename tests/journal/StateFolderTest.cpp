// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/StateFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "JournalFixture.h"

namespace kinetics::journal {
namespace {

// Checks how the state folder's path is chosen and how the folder is then prepared on a real file
// system. The path cases go to StateFolderPath as plain arguments, so the process's own
// environment plays no part. The folder tests each start from a fresh TemporaryFolder, arrange
// modes, links or owners in it, and judge PrepareStateFolder by its outcome and, where it succeeds
// in making or tightening a folder, by the mode read back from disk.
struct PathCase {
  const char* name;
  const char* xdgStateHome;
  const char* home;
  std::optional<std::string> folder;
};

class StateFolderPathOf : public ::testing::TestWithParam<PathCase> {};

TEST_P(StateFolderPathOf, FollowsTheBaseDirectoryRules) {
  EXPECT_EQ(StateFolderPath(GetParam().xdgStateHome, GetParam().home), GetParam().folder);
}

// A relative state home is passed over like an unset one: "state" with home "/h" gives
// "/h/.local/state/kinetics". A relative home gives no path at all.
INSTANTIATE_TEST_SUITE_P(
    Variables, StateFolderPathOf,
    ::testing::Values(PathCase{"state_home_set", "/s", "/h", "/s/kinetics"},
                      PathCase{"state_home_unset", nullptr, "/h", "/h/.local/state/kinetics"},
                      PathCase{"state_home_empty", "", "/h", "/h/.local/state/kinetics"},
                      PathCase{"state_home_relative", "state", "/h", "/h/.local/state/kinetics"},
                      PathCase{"no_home", nullptr, nullptr, std::nullopt},
                      PathCase{"relative_home", nullptr, "h", std::nullopt}),
    CaseName());

// Does not follow a final symbolic link. The mask drops the file type but keeps the set-id and
// sticky bits, so comparing with 0700 rejects those too.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(PrepareStateFolder, MakesMissingFoldersPrivateWhateverTheUmask) {
  const TemporaryFolder home;
  // With nothing masked, the 0700 expected below cannot come from the umask. It is process-wide,
  // so the check before its restoration must not end the test early.
  const mode_t saved = umask(0);
  const std::string folder = home / ".local/state/kinetics";
  EXPECT_EQ(PrepareStateFolder(folder), FolderOutcome::Ready);
  umask(saved);
  EXPECT_EQ(ModeOf(home / ".local"), 0700u);
  EXPECT_EQ(ModeOf(home / ".local/state"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(PrepareStateFolder, TightensAnOpenFolderOfItsOwn) {
  const TemporaryFolder home;
  const std::string folder = home / "kinetics";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // mkdir's mode is cut by the umask (0777 under 022 becomes 0755); chmod's is not.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(PrepareStateFolder(folder), FolderOutcome::Ready);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(PrepareStateFolder, RefusesAPlaceThatOthersControl) {
  const TemporaryFolder home;
  const std::string elsewhere = home / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  // The target is itself a private folder, so only the link can cause the refusal.
  ASSERT_EQ(symlink(elsewhere.c_str(), (home / "link").c_str()), 0);
  EXPECT_EQ(PrepareStateFolder(home / "link"), FolderOutcome::NotPrivate) << "a symbolic link";

  const std::string shared = home / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  EXPECT_EQ(PrepareStateFolder(shared + "/kinetics"), FolderOutcome::NotPrivate)
      << "in a folder that everyone writes";
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  EXPECT_EQ(PrepareStateFolder(shared + "/kinetics"), FolderOutcome::Ready)
      << "a sticky folder keeps its folders to their owners";

  // A failed open gives -1, which close rejects, so one assertion covers both calls.
  ASSERT_EQ(close(open((home / "file").c_str(), O_CREAT | O_WRONLY, 0600)), 0);
  EXPECT_EQ(PrepareStateFolder(home / "file"), FolderOutcome::NotPrivate) << "not a folder";
}

TEST(PrepareStateFolder, RefusesAnotherUsersFolder) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a folder away";
  }
  const TemporaryFolder home;
  const std::string folder = home / "kinetics";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The mode stays 0700, leaving ownership as the only reason to refuse.
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(PrepareStateFolder(folder), FolderOutcome::NotPrivate);
}

} // namespace
} // namespace kinetics::journal
