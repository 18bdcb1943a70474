#pragma once
// Where an output really goes. A chain of symbolic links is followed to its last link's
// target, so the file at the end is the one replaced and every link stays a link (a
// dangling chain gives where the new file goes). A character device, a pipe, or a
// file reached through one of the process's own descriptors (/dev/stdout) is a stream:
// written in place, never replaced. A folder, a block device or a socket is refused.
#include <QByteArray>
#include <QString>

namespace files {

struct OutputTarget {
  enum class Kind {
    Missing,  // no file yet: a new one is created
    Regular,  // a regular file, replaced as a whole
    Stream,   // written into as it is
  };
  Kind kind = Kind::Missing;
  // Missing and Regular: the end of the link chain (a new file's folder may not exist);
  // Stream: the path as given, opened for writing.
  QByteArray path;
};

// Raises EOutputError naming `named` when nothing can be written there.
OutputTarget ResolveOutput(const QString& named);

// True when writing `output` would write `file`: the same device and inode, or, for a
// name with no file yet, the same folder and name once links are followed.
bool IsSameFile(const QString& output, const QString& file);

// The folder part of a path ("." for a bare name, "/" at the root) and its last name.
QByteArray FolderOf(const QByteArray& path);
QByteArray NameOf(const QByteArray& path);

}  // namespace files
