// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "PrivateMounts.h"
#include "handin/HandInFolder.h"

namespace kinetics {
namespace {

namespace fs = std::filesystem;

// A group neither root nor nobody is in.
constexpr gid_t TeachersGroup = 4242;

// Built once and shared by reference. The 20000 bytes of the first file are more than the 8k disk
// below can hold.
const std::vector<HandInFile>& Work() {
  static const std::vector<HandInFile> files = {{".pdf", std::string(20000, 'p')},
                                                {".kinetics.json", "{\"format\": 1}\n"}};
  return files;
}

// Hidden names are listed too, so a temporary file left behind would show up in a comparison.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own for each test, that the user nobody may enter.
class HandInFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hand-in-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    // mkdtemp fills in the X's in place and makes the folder for its owner alone; another user
    // needs 0755 to reach what lies in it.
    fs::permissions(m_root, fs::perms(0755));
    m_folder = m_root / "Сдача 10А";
    fs::create_directory(m_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  // WriteHandIn's problem in a child, after `prepare` (a mount, another user);
  // -1 when the child could not be prepared.
  static int InChild(const std::function<bool()>& prepare, const fs::path& folder,
                     HandInStepHook hook = nullptr) {
    // A child process takes the change of user, the mount or the kill, so the test program is
    // untouched. It reports by exit status: 100 for a failed `prepare`, else the problem's number,
    // which therefore must stay below 100. A signal comes back as 200 plus its number: SIGKILL, 9,
    // gives 209.
    const pid_t child = ::fork();
    if (child == 0) {
      if (!prepare()) {
        ::_exit(100);
      }
      const HandInWritten written = WriteHandIn(folder.string(), "10А_Иванов", Work(), hook);
      ::_exit(static_cast<int>(written.problem));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
      return 200 + WTERMSIG(status);
    }
    return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
  }

  fs::path m_root, m_folder;
};

void ExpectWhole(const fs::path& folder, const std::string& name) {
  for (const HandInFile& file : Work()) {
    EXPECT_EQ(Content(folder / (name + file.ending)), file.bytes) << name + file.ending;
  }
}

TEST_F(HandInFolderTest, WritesBothFilesWholeUnderTheName) {
  const HandInWritten written = WriteHandIn(m_folder.string(), "10А_Иванов", Work());
  ASSERT_EQ(written.problem, HandInProblem::None);
  EXPECT_EQ(written.name, "10А_Иванов");
  EXPECT_EQ(Entries(m_folder),
            (std::set<std::string>{"10А_Иванов.pdf", "10А_Иванов.kinetics.json"}));
  ExpectWhole(m_folder, "10А_Иванов");
}

TEST_F(HandInFolderTest, NeverReplacesAHandIn) {
  ASSERT_EQ(WriteHandIn(m_folder.string(), "w", Work()).name, "w");
  EXPECT_EQ(WriteHandIn(m_folder.string(), "w", Work()).name, "w-2");
  // A name taken for one ending only moves every file of the work on.
  std::ofstream(m_folder / "w-3.kinetics.json") << "someone's";
  EXPECT_EQ(WriteHandIn(m_folder.string(), "w", Work()).name, "w-4");
  EXPECT_EQ(Content(m_folder / "w-3.kinetics.json"), "someone's");
  EXPECT_FALSE(fs::exists(m_folder / "w-3.pdf"));
  // Two files each for w, w-2 and w-4, and the one planted for w-3: 7. A stray partial file would
  // make it more.
  EXPECT_EQ(Entries(m_folder).size(), 7U);
  ExpectWhole(m_folder, "w-2");
}

struct ModeCase {
  std::string name;
  mode_t folderMode;
  bool teachersGroup;
  mode_t fileMode;
};

class HandInModeTest : public HandInFolderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HandInModeTest, FollowTheFolder) {
  const ModeCase& row = GetParam();
  if (row.teachersGroup) {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "giving a folder another group needs root";
    }
    ASSERT_EQ(::chown(m_folder.c_str(), static_cast<uid_t>(-1), TeachersGroup), 0);
  }
  ASSERT_EQ(::chmod(m_folder.c_str(), row.folderMode), 0);
  // With this umask a plain create would lose the group's bits, so 0640 in the result shows that
  // the mode was set apart from it. The umask belongs to the whole process and is put back before
  // an assertion can leave the test.
  const mode_t umask = ::umask(077);
  const HandInWritten written = WriteHandIn(m_folder.string(), "w", Work());
  ::umask(umask);
  ASSERT_EQ(written.problem, HandInProblem::None);
  for (const HandInFile& file : Work()) {
    struct stat status {};
    ASSERT_EQ(::stat((m_folder / ("w" + file.ending)).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, row.fileMode) << file.ending;
    EXPECT_EQ(status.st_gid, row.teachersGroup ? TeachersGroup : ::getegid()) << file.ending;
  }
}

// The group may read a file just where the folder passes on a group other than the writer's own:
// the second row gives 0640. The third passes on the writer's own group and stays at 0600, like
// the first, which passes on none.
INSTANTIATE_TEST_SUITE_P(
    Folders, HandInModeTest,
    ::testing::Values(ModeCase{"plain_folder_owner_only", 0733, false, 0600},
                      ModeCase{"set_group_id_to_the_teachers", 03733, true, 0640},
                      ModeCase{"set_group_id_to_the_students_own", 03773, false, 0600}),
    CaseName());

bool AsAnotherUser() {
  // The user goes last: once root is given up, the groups can no longer be changed.
  return ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser) == 0 && ::setuid(OtherUser) == 0;
}

TEST_F(HandInFolderTest, RefusesEachFolderItCannotUseAndLeavesNothing) {
  const fs::path mine = m_root / "mine";
  fs::create_directory(mine);
  fs::create_directory_symlink(mine, m_root / "planted");
  // This link leads back to m_root, so a path through it reaches the real hand-in folder and is
  // refused for the link alone; the row with dot dot does the same by another way. That is why
  // m_folder must still be empty at the end.
  fs::create_directory_symlink(m_root, m_root / "above");
  std::ofstream(m_root / "a file") << "x";

  struct Case {
    const char* name;
    fs::path folder;
    HandInProblem problem;
    bool asAnotherUser;
  };
  const Case cases[] = {
      {"missing folder", m_root / "gone", HandInProblem::FolderMissing, false},
      {"missing above", m_root / "gone" / "Сдача", HandInProblem::FolderMissing, false},
      {"relative path", "Сдача 10А", HandInProblem::FolderMissing, false},
      {"a file", m_root / "a file", HandInProblem::NotTheFolder, false},
      {"a planted link", m_root / "planted", HandInProblem::NotTheFolder, false},
      {"a link above", m_root / "above" / "Сдача 10А", HandInProblem::NotTheFolder, false},
      {"dot dot", m_root / "mine" / ".." / "Сдача 10А", HandInProblem::NotTheFolder, false},
      {"no write permission", m_folder, HandInProblem::NoPermission, true},
  };
  for (const Case& row : cases) {
    if (row.asAnotherUser && ::geteuid() != 0) {
      continue;
    }
    // The plus turns the lambda into a function pointer, giving both branches one type.
    const auto prepare = row.asAnotherUser ? &AsAnotherUser : +[] { return true; };
    EXPECT_EQ(InChild(prepare, row.folder), static_cast<int>(row.problem)) << row.name;
  }
  EXPECT_TRUE(Entries(m_folder).empty());
  EXPECT_TRUE(Entries(mine).empty());
}

// In a private mount namespace, so the mount is gone with the child.
TEST_F(HandInFolderTest, SaysWhenTheFileSystemRefuses) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "mounting needs root";
  }
  struct Case {
    const char* name;
    const char* options;
    unsigned long flags;
    HandInProblem problem;
  };
  const Case cases[] = {
      {"read-only mount", "size=1m", MS_RDONLY, HandInProblem::ReadOnly},
      {"full disk", "size=8k", 0, HandInProblem::DiskFull},
  };
  for (const Case& row : cases) {
    const fs::path folder = m_folder;
    // PrivateMounts has to succeed before the mount is tried, so the mount does not show outside
    // the child.
    const auto prepare = [&] {
      return PrivateMounts(false) &&
             ::mount("tmpfs", folder.c_str(), "tmpfs", row.flags, row.options) == 0;
    };
    EXPECT_EQ(InChild(prepare, folder), static_cast<int>(row.problem)) << row.name;
  }
  // A full disk that fills on the second file leaves none of the first behind.
  const fs::path folder = m_folder;
  // InChild does not serve here: the files differ, and the folder must be looked at inside the
  // child, as its mount is gone once it exits. With 4 KiB pages 16000 bytes take 16k of the 28k;
  // the second file needs another 16k and finds 12k.
  const pid_t child = ::fork();
  if (child == 0) {
    if (!PrivateMounts(false) || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=28k") != 0) {
      ::_exit(100);
    }
    const std::vector<HandInFile> files = {{".pdf", std::string(16000, 'p')},
                                           {".kinetics.json", std::string(16000, 'j')}};
    const HandInWritten written = WriteHandIn(folder.string(), "w", files);
    ::_exit(written.problem == HandInProblem::DiskFull && Entries(folder).empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 0 needs both the right problem and an empty folder; a failed mount, 100, fails the test too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

struct KillPoint {
  std::string name;
  HandInStep step;
  int file;
};

class HandInKillTest : public HandInFolderTest, public ::testing::WithParamInterface<KillPoint> {};

// KillHere is handed just a step and a file, so the point to stop at reaches it through this
// global. It is set before the fork, and the child gets a copy.
KillPoint g_killAt;

void KillHere(HandInStep step, int file) {
  if (step == g_killAt.step && file == g_killAt.file) {
    ::raise(SIGKILL);
  }
}

TEST_P(HandInKillTest, LeavesEachFileWholeOrAbsent) {
  g_killAt = GetParam();
  // Any result but 209 means the hook did not reach the point.
  EXPECT_EQ(InChild([] { return true; }, m_folder, &KillHere), 200 + SIGKILL);
  // One file, both or none may be there, depending on the point; a name outside the work's two
  // means something unfinished was left.
  for (const std::string& name : Entries(m_folder)) {
    const auto file = std::find_if(Work().begin(), Work().end(), [&](const HandInFile& f) {
      return name == "10А_Иванов" + f.ending;
    });
    ASSERT_NE(file, Work().end()) << "left behind: " << name;
    EXPECT_EQ(Content(m_folder / name), file->bytes) << name;
  }
  // The work handed in again after the kill takes its own name.
  const HandInWritten again = WriteHandIn(m_folder.string(), "10А_Иванов", Work());
  ASSERT_EQ(again.problem, HandInProblem::None);
  ExpectWhole(m_folder, again.name);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HandInKillTest,
    ::testing::Values(KillPoint{"first_created", HandInStep::Created, 0},
                      KillPoint{"first_half_written", HandInStep::HalfWritten, 0},
                      KillPoint{"second_half_written", HandInStep::HalfWritten, 1},
                      KillPoint{"both_synced", HandInStep::Synced, 1},
                      KillPoint{"first_named", HandInStep::FirstNamed, 0},
                      KillPoint{"all_named", HandInStep::AllNamed, 1}),
    CaseName());

} // namespace
} // namespace kinetics
