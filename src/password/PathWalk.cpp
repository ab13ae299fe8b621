// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/PathWalk.h"

#include "password/ErrnoText.h"
#include "password/ToolText.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace kinetics {
namespace {

// Finds and checks the folder that is to hold a settings file, so that no other user can redirect
// or replace what gets written there. WalkToFolder goes down from the root one component at a
// time, holding a descriptor for each folder, and OthersCanWrite judges each before the walk goes
// deeper. Links are read and their targets walked the same way, not left to the kernel.
// WalkedFolder carries the result: MakeMissingFolders creates what the walk found absent, and
// OwnFolderProblem tests the last folder more strictly. Functions returning an optional text give
// nullopt for success.
QString Octal(mode_t mode) {
  return QStringLiteral("%1").arg(static_cast<unsigned>(mode & 07777), 4, 8, QChar(u'0'));
}

// The kernel's form of a POSIX access ACL: a version, then entries of a tag,
// permissions and an id, little-endian.
constexpr char AclAttribute[] = "system.posix_acl_access";
constexpr quint32 AclVersion = 2;
enum AclTag : quint16 {
  UserObject = 0x01,
  NamedUser = 0x02,
  GroupObject = 0x04,
  NamedGroup = 0x08,
  Mask = 0x10,
  Other = 0x20,
};
constexpr quint16 AclWrite = 0x02;

// One decoded entry, eight bytes in the attribute: two for the tag, two for the permissions, four
// for the id. The id matters only for NamedUser and NamedGroup.
struct AclEntry {
  quint16 tag = 0;
  quint16 permissions = 0;
  quint32 id = 0;
};

// The descriptor's access ACL, empty when it has none; nullopt when it cannot be read.
std::optional<QList<AclEntry>> AccessAcl(int fd, int& error) {
  // Room for the version and 64 entries, 516 bytes. A longer list makes the call fail, and it is
  // then reported as unreadable rather than judged in part.
  QByteArray bytes(4 + 8 * 64, '\0');
  ssize_t size =
      ::fgetxattr(fd, AclAttribute, bytes.data(), static_cast<std::size_t>(bytes.size()));
  if (size < 0 && errno == EBADF) {
    // A folder opened for its path only (one the user may enter, not list).
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    size = ::getxattr(self.constData(), AclAttribute, bytes.data(),
                      static_cast<std::size_t>(bytes.size()));
  }
  if (size < 0) {
    // No ACL is set, or the file system has none: the mode bits alone decide, so this is an empty
    // list and not an error.
    if (errno == ENODATA || errno == ENOTSUP) {
      return QList<AclEntry>();
    }
    error = errno;
    return std::nullopt;
  }
  // The size must be 4 + 8n, such as 28 for three entries; this also keeps the loop below from
  // reading half an entry.
  if (size < 4 || (size - 4) % 8 != 0 ||
      qFromLittleEndian<quint32>(bytes.constData()) != AclVersion) {
    error = EINVAL;
    return std::nullopt;
  }
  QList<AclEntry> entries;
  for (ssize_t at = 4; at < size; at += 8) {
    const char* entry = bytes.constData() + at;
    entries.append({qFromLittleEndian<quint16>(entry), qFromLittleEndian<quint16>(entry + 2),
                    qFromLittleEndian<quint32>(entry + 4)});
  }
  return entries;
}

QByteArray Shown(const QList<QByteArray>& parts) { return '/' + parts.join('/'); }

QString Decoded(const QByteArray& path) { return QFile::decodeName(path); }

// Splits "/etc//xdg/./kinetics" into etc, xdg and kinetics. ".." is kept, because what it means
// depends on the links followed before it and only the walk can resolve it.
QList<QByteArray> Components(const QByteArray& path) {
  QList<QByteArray> parts;
  for (const QByteArray& part : path.split('/')) {
    if (!part.isEmpty() && part != ".") {
      parts << part;
    }
  }
  return parts;
}

// The kernel's rule for links in shared folders, applied here whatever the
// system's setting: a link is followed only when root or the running user
// made it, in a folder that belongs to one of them and no one else can write.
std::optional<QString> LinkProblem(int folder, const QString& file, const QByteArray& here,
                                   const struct stat& link) {
  const uid_t us = ::geteuid();
  if (link.st_uid != 0 && link.st_uid != us) {
    return RefusingToWrite(file, ToolText::tr("%1 is a symbolic link that belongs to another user "
                                              "(uid %2)")
                                     .arg(Decoded(here))
                                     .arg(link.st_uid));
  }
  struct stat info {};
  if (::fstat(folder, &info) != 0) {
    return ToolText::tr("cannot reach %1: %2").arg(Decoded(here), ErrnoText(errno));
  }
  // Only whether there is a problem counts here, so the name is left empty. A sticky folder is not
  // enough for a link: one in a folder of mode 1777 is refused even when root made it.
  if (OthersCanWrite(folder, info, us, QString(), false)) {
    return RefusingToWrite(file, ToolText::tr("%1 is a symbolic link in a folder that others can "
                                              "write")
                                     .arg(Decoded(here)));
  }
  return std::nullopt;
}

Descriptor OpenFolder(int parent, const char* name) {
  Descriptor folder(
      ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  // Reading a folder needs read permission, but passing through it needs only search permission.
  // O_PATH covers the second case, and AccessAcl has its own way to read the ACL of such a
  // descriptor. When both opens fail, the caller looks at errno.
  if (!folder.valid() && errno == EACCES) {
    folder.Reset(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return folder;
}

// Why `folder`, shown as `shown`, lets others replace what it holds.
std::optional<QString> FolderProblem(int folder, const QString& file, const QString& shown,
                                     bool stickyIsEnough) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) {
    return ToolText::tr("cannot reach %1: %2").arg(shown, ErrnoText(errno));
  }
  if (auto problem = OthersCanWrite(folder, info, ::geteuid(),
                                    ToolText::tr("the folder %1").arg(shown), stickyIsEnough)) {
    return RefusingToWrite(file, *problem);
  }
  return std::nullopt;
}

// Checks `folder` on its descriptor and adds it to the walk.
std::optional<QString> Enter(Descriptor folder, const QString& file, const QByteArray& here,
                             bool stickyIsEnough, WalkedFolder& walked) {
  // The folder is stored only after it passes, so walked.folders holds checked folders alone and
  // its last one can serve as the parent of the next open.
  if (auto problem = FolderProblem(folder.get(), file, Decoded(here), stickyIsEnough)) {
    return problem;
  }
  walked.folders.push_back(std::move(folder));
  return std::nullopt;
}

// Where a walk stands: the components still to walk, those walked (as
// shown), and how many links it has followed.
struct WalkState {
  // The next component is at the front, so a link's target can be put before what is left.
  QList<QByteArray> pending;
  QList<QByteArray> shown;
  int links = 0;
};

// Follows the link `part` of `top` (its lstat `link`), when the kernel's rule
// for shared folders allows it: its target's components go first.
std::optional<QString> FollowLink(int top, const QByteArray& part, const QByteArray& here,
                                  const struct stat& link, const QString& file,
                                  WalkedFolder& walked, WalkState& state) {
  // The link must be judged before its target is read, since the target is only as trustworthy as
  // whoever could set it.
  if (auto problem = LinkProblem(top, file, here, link)) {
    return problem;
  }
  QByteArray target(PATH_MAX, '\0');
  const ssize_t size = ::readlinkat(top, part.constData(), target.data(), PATH_MAX);
  // The count ends loops such as a → b → a: 40 links are followed, and the next gives ELOOP.
  if (size <= 0 || ++state.links > 40) {
    return ToolText::tr("cannot reach %1: %2")
        .arg(Decoded(here), ErrnoText(size <= 0 ? errno : ELOOP));
  }
  // readlinkat writes no terminator; its return value is the only sign of where the target ends.
  target.truncate(size);
  // An absolute target starts again at the root, whose descriptor is always the first. A relative
  // one goes on from the folder that holds the link, which is still the last.
  if (target.startsWith('/')) {
    walked.folders.resize(1);
    state.shown.clear();
  }
  // With "kinetics" still pending, a link to "../shared" leaves "..", "shared", "kinetics" to
  // walk.
  state.pending = Components(target) + state.pending;
  return std::nullopt;
}

} // namespace

QString RefusingToWrite(const QString& file, const QString& why) {
  return ToolText::tr("refusing to write %1: %2").arg(file, why);
}

std::optional<QString> OthersCanWrite(int fd, const struct stat& info, uid_t trusted,
                                      const QString& what, bool stickyIsEnough) {
  // The owner is tested first because an owner can change the mode at will, so permission bits
  // would prove nothing about a file of another user.
  if (info.st_uid != 0 && info.st_uid != trusted) {
    return ToolText::tr("%1 belongs to another user (uid %2), who could replace it")
        .arg(what)
        .arg(info.st_uid);
  }
  // In a sticky folder users may add entries but not rename or delete those of others, so mode
  // 1777 passes when stickyIsEnough is set and 0777 does not. The exception covers this bit only:
  // write access for a group or through the ACL is still refused below.
  if ((info.st_mode & S_IWOTH) != 0 &&
      !(stickyIsEnough && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0)) {
    return ToolText::tr("%1 can be written by every user (mode %2)").arg(what, Octal(info.st_mode));
  }
  int error = 0;
  const std::optional<QList<AclEntry>> acl = AccessAcl(fd, error);
  // An ACL that cannot be read counts as a problem, since it might grant write access to anyone.
  if (!acl) {
    return ToolText::tr("cannot read the access list (ACL) of %1: %2").arg(what, ErrnoText(error));
  }
  // With an ACL, the mode's group bits are its mask; the owning group's own
  // permissions are in the ACL.
  quint16 mask = 07;
  bool groupWrites = (info.st_mode & S_IWGRP) != 0;
  // The mask is needed before an entry can be judged and comes late in the list, hence a loop of
  // its own. Without a mask entry, 07 lets all permissions through.
  for (const AclEntry& entry : *acl) {
    if (entry.tag == Mask) {
      mask = entry.permissions;
    }
  }
  for (const AclEntry& entry : *acl) {
    // The mask limits the entry: permissions 6 under mask 4 leave no write bit, as 6 & 4 & 2 is 0.
    const bool writes = (entry.permissions & mask & AclWrite) != 0;
    if (entry.tag == GroupObject) {
      // Replaces the value taken from the mode. With mask rwx and the owning group at r-x, the
      // mode shows the group as writing though it cannot.
      groupWrites = writes;
    } else if (entry.tag == NamedUser && writes && entry.id != 0 && entry.id != trusted) {
      return ToolText::tr("%1 can be written by the user with uid %2 (its ACL says so)")
          .arg(what)
          .arg(entry.id);
    } else if (entry.tag == NamedGroup && writes && entry.id != 0) {
      return ToolText::tr("%1 can be written by the group with gid %2 (its ACL says so)")
          .arg(what)
          .arg(entry.id);
    }
  }
  // Group 0 is accepted like user 0, so a folder of mode 0775 passes with gid 0 and is refused
  // with gid 50.
  if (groupWrites && info.st_gid != 0) {
    return ToolText::tr("%1 can be written by the group with gid %2 (mode %3)")
        .arg(what)
        .arg(info.st_gid)
        .arg(Octal(info.st_mode));
  }
  return std::nullopt;
}

std::optional<QString> WalkToFolder(const QString& file, WalkedFolder& walked) {
  // Clears what an earlier walk left, so the same object can be used again.
  walked = WalkedFolder();
  const QByteArray given = QFile::encodeName(file);
  const QByteArray last = given.split('/').last();
  // Tested on the raw text, because Components drops empty parts and ".": "/etc/xdg/" would
  // otherwise be taken for a file named xdg.
  if (given.isEmpty() || last.isEmpty() || last == "." || last == "..") {
    return ToolText::tr("%1 names no file: a settings file's name may not end in /, . or ..")
        .arg(file);
  }
  WalkState state;
  // A relative path is put after the current folder, so the folders above that one are checked as
  // well.
  state.pending = Components(
      QDir::isAbsolutePath(file) ? given : QFile::encodeName(QDir::currentPath()) + '/' + given);
  // The last component is the file's own name. It is set aside and not opened or checked by the
  // walk.
  walked.name = state.pending.takeLast();
  QList<QByteArray>& pending = state.pending;
  QList<QByteArray>& shown = state.shown;
  if (auto problem = Enter(Descriptor(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), file, "/",
                           true, walked)) {
    return problem;
  }
  while (!pending.isEmpty()) {
    const QByteArray part = pending.takeFirst();
    if (part == "..") {
      // Steps back to the folder actually walked through, so ".." after a link leads to the parent
      // of its target. At the root it does nothing, as in the kernel. folders stays one longer
      // than shown, because the root has no name.
      if (walked.folders.size() > 1) {
        walked.folders.pop_back();
        shown.removeLast();
      }
      continue;
    }
    const QByteArray here = Shown(shown + QList<QByteArray>{part});
    const int top = walked.folders.back().get();
    Descriptor next = OpenFolder(top, part.constData());
    if (!next.valid()) {
      // Saved at once, since the fstatat below may overwrite errno and the last message needs the
      // reason the open failed.
      const int error = errno;
      struct stat info {};
      const bool exists = ::fstatat(top, part.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
      if (!exists && errno == ENOENT) {
        // All that remains is missing too. For /etc/xdg/kinetics/kinetics.conf without its folder,
        // missing becomes {kinetics} and the path ends as /etc/xdg. A ".." among the rest is
        // refused, as there is no folder to step back from.
        walked.missing = QList<QByteArray>{part} + pending;
        if (walked.missing.contains("..")) {
          return ToolText::tr("cannot write %1: %2 does not exist").arg(file, Decoded(here));
        }
        break;
      }
      if (exists && S_ISLNK(info.st_mode)) {
        if (auto problem = FollowLink(top, part, here, info, file, walked, state)) {
          return problem;
        }
        // The link's own name is not added to shown, so the final path names the real folders.
        continue;
      }
      if (exists && !S_ISDIR(info.st_mode)) {
        return ToolText::tr("cannot create %1: %2 is not a folder").arg(file, Decoded(here));
      }
      return ToolText::tr("cannot reach %1: %2").arg(Decoded(here), ErrnoText(error));
    }
    if (auto problem = Enter(std::move(next), file, here, true, walked)) {
      return problem;
    }
    shown << part;
  }
  walked.path = Decoded(Shown(shown));
  return std::nullopt;
}

std::optional<QString> OwnFolderProblem(const QString& file, const WalkedFolder& walked) {
  // A sticky bit is not enough here: it would not stop another user from creating an entry under
  // the file's name first.
  return FolderProblem(walked.folders.back().get(), file, walked.path, false);
}

std::optional<QString> MakeMissingFolders(const QString& file, WalkedFolder& walked) {
  // Each folder is made inside the one just checked, through its descriptor. After a failure, the
  // folders already made stay in place.
  while (!walked.missing.isEmpty()) {
    const QByteArray part = walked.missing.takeFirst();
    walked.path = QDir(walked.path).filePath(Decoded(part));
    const int top = walked.folders.back().get();
    // Another run may have made it since the walk: then it is checked like any other.
    const bool made = ::mkdirat(top, part.constData(), 0755) == 0;
    if (!made && errno != EEXIST) {
      return ToolText::tr("cannot create the folder %1: %2").arg(walked.path, ErrnoText(errno));
    }
    // Opened without following a link, so a link found under this name is refused even though
    // mkdirat reported only that something exists.
    Descriptor folder = OpenFolder(top, part.constData());
    if (!folder.valid()) {
      return ToolText::tr("cannot open the folder %1: %2").arg(walked.path, ErrnoText(errno));
    }
    // 0755 whatever the umask, so that every user's program reaches the file.
    if (made && ::fchmod(folder.get(), 0755) != 0) {
      return ToolText::tr("cannot create the folder %1: %2").arg(walked.path, ErrnoText(errno));
    }
    // While more folders are to follow, a sticky one will do; the last, which will hold the file,
    // gets the strict test that OwnFolderProblem applies.
    if (auto problem = Enter(std::move(folder), file, QFile::encodeName(walked.path),
                             !walked.missing.isEmpty(), walked)) {
      return problem;
    }
  }
  return std::nullopt;
}

} // namespace kinetics
