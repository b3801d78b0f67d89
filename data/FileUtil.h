#pragma once

#include <QString>

// True when the file exists or could be created (it is removed again at once).
bool canCreateFile(const QString& path);

// Deletes the files of the directory matching the mask ("*.*" means every
// file). When recursive, every subdirectory is emptied and removed as well.
void deleteFilesByMask(const QString& directory, const QString& mask, bool recursive);

// File dialogs may leave another directory current; relative paths of the
// program expect the data directory.
void restoreDataDirectory(const QString& dataDirectory);
