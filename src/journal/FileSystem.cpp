// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/FileSystem.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace kinetics::journal {

namespace {

// The kernel's magic numbers (linux/magic.h and the file systems' own
// headers) of file systems whose files live on another host. FUSE is among
// them: sshfs and its kind are the common use, and a local FUSE file system
// loses nothing but speed by the rollback journal.
constexpr std::array<std::uint32_t, 16> NetworkMagics = {
    0x00006969, // NFS
    0x0000517B, // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x5346414F, // AFS (OpenAFS)
    0x6B414653, // AFS (kAFS)
    0x73757245, // Coda
    0x0000564C, // NCP
    0x01021997, // 9P (v9fs)
    0x00C36400, // Ceph
    0x0BD00BD0, // Lustre
    0x47504653, // GPFS
    0x01161970, // GFS2
    0x7461636F, // OCFS2
    0x65735546, // FUSE
    0x013111A8, // IBRIX
};

} // namespace

bool IsNetworkFileSystem(std::uint32_t magic) {
  return std::find(NetworkMagics.begin(), NetworkMagics.end(), magic) != NetworkMagics.end();
}

std::optional<std::uint32_t> FileSystemMagic(const std::string& path) {
  struct statfs status {};
  if (statfs(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  // f_type is a signed word; the magic numbers are 32-bit patterns.
  return static_cast<std::uint32_t>(status.f_type);
}

} // namespace kinetics::journal
