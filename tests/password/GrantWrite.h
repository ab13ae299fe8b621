// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/xattr.h>

enum class Grantee { User, Group };

// Grants the user or group `id` write access to `path` by a POSIX access ACL
// (as setfacl -m u:ID:rwx or g:ID:rwx would), leaving the mode's owner and
// other bits as they are.
inline bool GrantWrite(const QString& path, quint32 id, Grantee grantee = Grantee::User) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return false;
  }
  const auto bits = [&](int shift) { return static_cast<quint16>((info.st_mode >> shift) & 07); };
  const quint32 none = 0xFFFFFFFF;
  // In the kernel's order: by tag, a named user's before the owning group's.
  const bool user = grantee == Grantee::User;
  const struct {
    quint16 tag, permissions;
    quint32 id;
  } entries[] = {
      {0x01, bits(6), none},
      {static_cast<quint16>(user ? 0x02 : 0x04), user ? quint16{07} : bits(3), user ? id : none},
      {static_cast<quint16>(user ? 0x04 : 0x08), user ? bits(3) : quint16{07}, user ? none : id},
      {0x10, 07, none},
      {0x20, bits(0), none}};
  QByteArray acl;
  const auto append = [&](auto value) {
    const auto little = qToLittleEndian(value);
    acl.append(reinterpret_cast<const char*>(&little), sizeof little);
  };
  append(quint32{2});
  for (const auto& entry : entries) {
    append(entry.tag);
    append(entry.permissions);
    append(entry.id);
  }
  return ::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", acl.constData(),
                    static_cast<std::size_t>(acl.size()), 0) == 0;
}
