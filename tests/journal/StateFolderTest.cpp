// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/StateFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "JournalFixture.h"
#include "PrivateMounts.h"

namespace kinetics::journal {
namespace {

// Checks where the state folder is placed and whether it is fit to use. StateFolderPath is run
// over a table of plain strings and touches no disk, while PrepareStateFolder is given real
// folders under a temporary one. Those tests compare the outcome it returns and, where it should
// succeed in making or tightening a folder, the mode bits left on disk. The tests that mount or
// give a folder away skip themselves without root.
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

// A relative state home counts as unset: "state" with home "/h" gives /h/.local/state/kinetics. A
// relative or null home leaves nothing to fall back on, so the answer is nullopt.
INSTANTIATE_TEST_SUITE_P(
    Variables, StateFolderPathOf,
    ::testing::Values(PathCase{"state_home_set", "/s", "/h", "/s/kinetics"},
                      PathCase{"state_home_unset", nullptr, "/h", "/h/.local/state/kinetics"},
                      PathCase{"state_home_empty", "", "/h", "/h/.local/state/kinetics"},
                      PathCase{"state_home_relative", "state", "/h", "/h/.local/state/kinetics"},
                      PathCase{"no_home", nullptr, nullptr, std::nullopt},
                      PathCase{"relative_home", nullptr, "h", std::nullopt}),
    CaseName());

// lstat reports a symbolic link itself, not its target. The mask keeps the setuid, setgid and
// sticky bits, so 01700 would not pass for 0700.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(PrepareStateFolder, MakesMissingFoldersPrivateWhateverTheUmask) {
  const TemporaryFolder home;
  // With a umask of 0 no requested bit is masked out, so the 0700 expected below must come from
  // the function. The umask belongs to the whole process, hence the restore right after the call.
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
  // chmod ignores the umask; mkdir with 0777 under a umask of 022 would give only 0755.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(PrepareStateFolder(folder), FolderOutcome::Ready);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(PrepareStateFolder, FailsWhereTheModeCannotBeTightened) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root for mounts of its own";
  }
  const TemporaryFolder home;
  const std::string folder = home / "kinetics";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An open folder on a file system that then turns read-only, in mounts
    // that only this child sees.
    const bool ready =
        PrivateMounts(false) &&
        mount("tmpfs", home.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0 &&
        mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 0777) == 0 &&
        mount(nullptr, home.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    // Exit status 0 means the expected Failed, 1 any other outcome, 2 a setup step that failed.
    // _exit keeps the child from running destructors or going on with the parent's tests.
    _exit(!ready ? 2 : PrepareStateFolder(folder) == FolderOutcome::Failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no read-only folder could be made";
}

TEST(PrepareStateFolder, RefusesAPlaceThatOthersControl) {
  const TemporaryFolder home;
  const std::string elsewhere = home / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  // The target is a private folder of the same user, so only the link can be the reason for
  // refusal.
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

  // A failed open hands -1 to close, which fails too, so one assertion covers both.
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
  // The mode stays 0700, so the owner is what must be noticed.
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(PrepareStateFolder(folder), FolderOutcome::NotPrivate);
}

} // namespace
} // namespace kinetics::journal
