#pragma once

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

// A restore swaps several files of the data directory. The journal names every
// file of the swap before the first rename, so whichever start comes next
// (this workstation's or another's, the program's or the command line's) can
// tell a finished swap from a half-done one and make the directory wholly old
// or wholly new again.
namespace restore_journal {

// One file of the swap: the extracted copy waiting under a temporary name, and
// the name the replaced file is kept under until the swap is committed (empty
// when the directory had no such file).
struct Move {
    QString name;
    QString incoming;
    QString previous;
};

// Held for the whole restore; a start that cannot take it leaves the swap to
// the workstation doing it.
QString lockPath(const QString& dataDirectory);

// Written and flushed to disk before the first rename.
void begin(const QString& dataDirectory, const std::vector<Move>& moves);
// Marks the swap as done: from here on the new files stay.
void commit(const QString& dataDirectory);
// Removes the replaced files and the journal of a committed swap.
void finish(const QString& dataDirectory);
// Puts the replaced files back and removes the extracted ones and the journal.
void undo(const QString& dataDirectory);

// What the next start does: undo a swap that was not committed, finish one
// that was, and remove the temporary files a broken-off restore left behind.
// Returns what it did for the start-up to report, empty when there was nothing.
QString recover(const QString& dataDirectory);

// A temporary file name of the swap: ".restore-" or ".replaced-" files.
bool isTemporaryName(const QString& fileName);

// Tests stand in for a killed process: the hook runs after each step of the
// swap and may throw Interrupted, which the restore lets through untouched.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("restore interrupted") {}
};
void setStepHook(std::function<void(int step)> hook);
void reached(int step);

}  // namespace restore_journal
