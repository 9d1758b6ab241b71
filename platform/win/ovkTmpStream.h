#pragma once

// A stream over a temporary file that only this stream can reach: large-object data of transport files goes
// through it instead of memory.

#include <QIODevice>

class TovkTmpStream : public QIODevice {
    Q_OBJECT

public:
    // A new file DA*.tmp in the user's private temporary folder (privateTempFolder), open for reading and writing.
    // Its name is removed at once, so the file goes with its handle, also when the program ends abnormally.
    // Raises EovkException "Unable to create temporary file" when no file can be made there.
    explicit TovkTmpStream(QObject *parent = nullptr);
    ~TovkTmpStream() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    // Only the handle made at creation can be opened again; after close the file is gone.
    bool open(OpenMode mode) override;
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    int m_handle = -1;
};
