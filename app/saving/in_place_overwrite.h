#pragma once
// Overwriting a file where it stands, for folders that allow no new file beside it (so no
// temporary file and rename). Such a write can fail part-way, with the disk full or a size limit
// reached; the old content is then put back, so the file is either the new content or the old.

#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// Bytes the file system holding `path` has free for this process; nullopt when unknown.
using FreeSpace = std::function<std::optional<qint64>(const QString& path)>;
std::optional<qint64> systemFreeSpace(const QString& path);

// Files up to this size are kept in memory while they are overwritten; a larger one is not
// overwritten in place at all.
inline constexpr qint64 kLargestFileOverwrittenInPlace = qint64{256} << 20;

// Replaces the content of the existing file at `path` with what `source` holds from its start.
// Refuses before writing anything when the new content cannot fit (checked with `freeSpace`) or
// the old content cannot be kept. Returns the reason of a failure, empty on success; when the
// old content could not be put back the reason says so.
QString overwriteInPlace(const QString& path, QIODevice& source,
                         const FreeSpace& freeSpace = systemFreeSpace);
