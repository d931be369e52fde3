#pragma once
// Saving a file that is produced piece by piece: the pieces go through a write function into a
// temporary file beside the target, renamed over it at the end. Where the folder allows no new
// file, a writable target is overwritten in place once the content is complete, and put back as
// it was when that write fails. Either way a failed or cancelled save leaves the old file whole.

#include <QString>
#include <functional>
#include <string_view>

enum class SaveResult { Saved, Failed, Cancelled };

using WriteBytes = std::function<bool(std::string_view bytes)>;
// Writes the whole content through `write`; returns false to stop (cancelled, or a write that
// failed).
using Produce = std::function<bool(const WriteBytes& write)>;

// On failure `error` says why, naming `path`.
SaveResult saveStreamed(const QString& path, const Produce& produce, QString* error);
