#pragma once

#include "platform/dataset/DbTypes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>

class Exception;
struct pg_conn;
class TOraSession;

// One column the loader fills; Size is the text length (0 = unbounded).
struct TDPColumn {
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;
    // The column's own name in the table, as CreateColumns finds it ("Maß"); blank: Name as the server folds it.
    QString ColumnName {};
};

// Bulk load into a table through COPY ... FROM STDIN, in the session's current transaction. The rows come
// from OnGetRowText (a row's values already in COPY's text form), from OnGetColumnData (rows counted from 1, each
// row's columns in order; isEOF before a row ends the load) or, without either handler, from PutColumnData. A failing
// value is reported once to OnError with its row and column, then its error is raised and nothing of the load remains.
class TOraLoader : public QObject {
    Q_OBJECT
public:
    using GetColumnData = std::function<void(TOraLoader *sender, int column, int row, QVariant &value, bool &isEOF)>;
    // line: the row's values in COPY's text form, tab-separated, without the line end; it comes in empty.
    using GetRowText = std::function<void(TOraLoader *sender, int row, QByteArray &line, bool &isEOF)>;
    using LoadError = std::function<void(TOraLoader *sender, int row, int column, const Exception &error)>;

    explicit TOraLoader(QObject *owner = nullptr);

    TOraSession *Session = nullptr;
    QString TableName;
    QList<TDPColumn> Columns;
    GetColumnData OnGetColumnData;
    GetRowText OnGetRowText;
    LoadError OnError;
    // With no transaction open, the load runs on its own and the server commits it, all rows or none, with no
    // round trips for a transaction of its own. Off: the load begins the session's transaction first.
    bool CommitsAlone = false;

    // Fills Columns from the table, in column order.
    void CreateColumns();
    void PutColumnData(int column, int row, const QVariant &value);
    void Load();

private:
    QByteArray copyStatement() const;
    void nextRow(int row, QByteArray &line, bool &isEOF);
    void sendRows();
    void putCopyData(pg_conn *conn, const QByteArray &data);
    void abortCopy();
    [[noreturn]] void failLoad(const QString &message);

    std::map<int, std::map<int, QVariant>> m_pushed;
};

// A value in COPY's text format (NULL as \N, backslash escapes, bytea as hex).
QByteArray copyTextValue(const QVariant &value);
// A text value's UTF-8 bytes in COPY's text format appended to out; empty is NULL, as for copyTextValue.
void appendCopyTextOfUtf8(QByteArray &out, QByteArrayView utf8);
// Whether the text's UTF-8 bytes are their own COPY text: not empty (NULL) and nothing to escape.
bool isPlainCopyText(QByteArrayView utf8);
// The same in one pass for bytes from the blank to 0x7F without a backslash, which are also the same text in UTF-8 and
// in the ANSI code page; false for any other, which isPlainCopyText may still take.
bool isPlainAsciiCopyText(QByteArrayView bytes);
