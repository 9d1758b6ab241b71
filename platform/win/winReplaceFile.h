#pragma once

// Replacing a file by one written beside it: the writer fills a private temporary file in the target's folder,
// which takes the target's place in one step only once the writer succeeded. A failed write leaves an older file
// as it was and nothing behind. The new file keeps the mode of the file it replaces; a new file gets the mode the
// umask gives a new file (not the temporary file's 0600).

#include <QString>

#include <functional>

// Writes the file of the given name; empty when all went well, else the reason.
using FileWriter = std::function<QString(const QString &fileName)>;

struct FileReplaceOutcome {
    enum Step { Done, NoTempFile, Writing, Replacing };
    Step step = Done;
    // The writer's reason or the system's text; empty when done.
    QString reason;
    bool ok() const { return step == Done; }
};

FileReplaceOutcome replaceFileByWriter(const QString &fileName, const FileWriter &writer);
// The second half of replaceFileByWriter, for a temporary file written beside the target over a longer time: the
// mode as above, then the rename. A failure removes the temporary file.
FileReplaceOutcome replaceFileByTemp(const QString &temp, const QString &fileName);
