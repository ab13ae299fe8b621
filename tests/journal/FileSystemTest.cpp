// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "CaseName.h"

namespace kinetics::journal {
namespace {

// Checks which file system magic numbers count as network ones, and that the number can be read
// for a folder that exists. Each case gives a number and the verdict expected for it.
struct FileSystemCase {
  const char* name;
  std::uint32_t magic;
  bool network;
};

class FileSystemKind : public ::testing::TestWithParam<FileSystemCase> {};

TEST_P(FileSystemKind, IsNetworkForRemoteFiles) {
  EXPECT_EQ(IsNetworkFileSystem(GetParam().magic), GetParam().network);
}

// Numbers must match as a whole: v9fs and tmpfs differ in the last digit alone and get opposite
// verdicts. Fuse counts as a network, and zero as local.
INSTANTIATE_TEST_SUITE_P(
    Magics, FileSystemKind,
    ::testing::Values(
        FileSystemCase{"nfs", 0x6969, true}, FileSystemCase{"smb", 0x517B, true},
        FileSystemCase{"cifs", 0xFF534D42, true}, FileSystemCase{"smb2", 0xFE534D42, true},
        FileSystemCase{"afs", 0x5346414F, true}, FileSystemCase{"coda", 0x73757245, true},
        FileSystemCase{"v9fs", 0x01021997, true}, FileSystemCase{"ceph", 0x00C36400, true},
        FileSystemCase{"fuse", 0x65735546, true}, FileSystemCase{"ext4", 0xEF53, false},
        FileSystemCase{"btrfs", 0x9123683E, false}, FileSystemCase{"xfs", 0x58465342, false},
        FileSystemCase{"tmpfs", 0x01021994, false}, FileSystemCase{"overlay", 0x794C7630, false},
        FileSystemCase{"zero", 0, false}),
    CaseName());

// A folder that cannot be looked up gives an empty result, not a number that might pass for a
// local file system.
TEST(FileSystemMagic, ReadsTheFolderAndRefusesAMissingOne) {
  EXPECT_TRUE(FileSystemMagic("/").has_value());
  EXPECT_FALSE(FileSystemMagic("/nonexistent/folder/of/the/test").has_value());
}

} // namespace
} // namespace kinetics::journal
