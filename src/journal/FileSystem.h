// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which kind of file system holds the journal. SQLite's write-ahead log keeps
// its index in memory shared between the processes of one host, which a file
// system served over the network cannot give; there the journal falls back to
// a rollback journal.

#include <cstdint>
#include <optional>
#include <string>

namespace kinetics::journal {

// A file system type as statfs() reports it in f_type.
bool IsNetworkFileSystem(std::uint32_t magic);

// The f_type of the file system that holds `path`; empty when statfs() fails.
std::optional<std::uint32_t> FileSystemMagic(const std::string& path);

} // namespace kinetics::journal
