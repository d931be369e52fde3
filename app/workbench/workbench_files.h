#pragma once
// The workbench's files: card images of every format rfidctl reads and writes, chosen by the
// file name's extension, and Mifare key files; read with a bound on their size, saved whole or
// not at all. The file dialogs open in the folder of the last file opened or saved, which the
// program's settings keep.

#include <QString>
#include <cstddef>
#include <optional>
#include <string>

#include "cards/common/card_image.h"

// The folder of the last file opened or saved; empty at first.
QString rememberedFolder();
void rememberFolderOf(const QString& path);

// A file's bytes when it holds at most `most`, or why not, naming the file.
struct FileBytes {
    std::optional<std::string> bytes;
    QString error;
};
FileBytes readFileBytes(const QString& path, std::size_t most);

// The card image in the file, of whichever family, or why the file holds none: the file, its
// format and the reader's reason ("line 3: ...").
struct ImageFileReading {
    std::optional<rfid::cards::CardImage> image;
    QString error;
};
ImageFileReading readImageFile(const QString& path);

// Writes `bytes` as the whole file at `path`; empty on success, else why, naming the file.
QString saveWholeFile(const QString& path, const std::string& bytes);
