#pragma once

// A transport file written as a series of blocks: the writer fills a temporary file beside the target (after the
// GloFileIOUseTempPath redirection), which starts as a copy of the target when appending. commit puts it in the
// target's place in one step, copies it back from the temporary path and writes the new MD5 side file; a series
// dropped without commit leaves target and side file as they were and no temporary file behind.

#include "lib/transport/TrpFormat.h"
#include "lib/transport/TrpWriter.h"
#include "platform/crypto/BackgroundMd5.h"

#include <QString>

#include <memory>

class TrpFileSeries {
public:
    TrpFileSeries() = default;
    TrpFileSeries(const TrpFileSeries &) = delete;
    TrpFileSeries &operator=(const TrpFileSeries &) = delete;
    ~TrpFileSeries();

    // False with Error set when the file cannot be prepared; an existing target without bAppend is refused unless
    // bReplace lets the commit put the new file in its place. The writer takes the settings of Version.
    bool open(const QString &FileName, bool bAppend, TTRP_Version Version, QString &Error, bool bReplace = false);
    TTRP_Writer &writer() { return m_writer; }
    // The target's name (before the redirection).
    QString fileName() const { return m_target; }
    // False with Error set when the target could not be replaced or copied back, or when another run wrote it since
    // open (unless bReplace without bAppend); the series is over either way.
    bool commit(QString &Error);
    // Ends the series without touching the target.
    void drop();

private:
    QByteArray takeDigest();
    // The target as open found it: a run that committed since must not be overwritten.
    struct TargetState {
        bool exists = false;
        qint64 inode = 0, size = 0, modified = 0;
        bool operator==(const TargetState &) const = default;
    };
    static TargetState targetState(const QString &FileName);

    TTRP_Writer m_writer;
    QString m_target; // the caller's name
    QString m_work; // the target, or its copy in the temporary path
    QString m_temp; // written beside m_work
    // The digest of a new file, computed as it is written; an appended file is read back instead.
    std::unique_ptr<ovkCrypto::BackgroundMd5> m_digest;
    bool m_replace = false;
    TargetState m_found;
};

// The writer's encoding, prefix width and BLOB streams of the version.
void setWriterVersion(TTRP_Writer &Writer, TTRP_Version Version);
