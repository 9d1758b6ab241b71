#pragma once

// The rows of VIS_D91 that the database logger has not written yet, each already in COPY's text form. A flush
// sends them as one COPY through the logger's own session, which the server commits on its own, so a batch costs
// one load instead of one statement per row.

#include <QByteArray>
#include <QList>
#include <QString>

class TOraSession;

class RunLogRowQueue {
public:
    // One column's value, in the table's column order (see columnNames); an empty text is NULL.
    class Row {
    public:
        Row &text(const QString &value);
        Row &number(int value);
        Row &null();
        Row &timestamp(const QByteArray &value);

    private:
        friend class RunLogRowQueue;
        QByteArray m_line;
    };

    // The columns a row gives, in order.
    static QStringList columnNames();

    void add(Row &&row) { m_lines.append(std::move(row.m_line)); }
    int size() const { return int(m_lines.size()); }
    // Sends the rows and commits; throws the session's error and keeps the rows when that fails.
    void flush(TOraSession &session);

private:
    QList<QByteArray> m_lines;
};
