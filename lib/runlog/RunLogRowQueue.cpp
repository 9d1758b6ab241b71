/*
 * Builds tab-separated COPY lines one column at a time and loads the collected lines into VIS_D91
 * in one go. The setters of a row return the row itself, so a caller chains them and has to follow
 * the order of columnNames(), because nothing here checks the order or the number of values. The
 * queue is emptied only after a successful commit, so a failed flush can be repeated with the same
 * rows.
 */
#include "lib/runlog/RunLogRowQueue.h"

#include "platform/odac/OraLoader.h"
#include "platform/odac/OraSession.h"

#include <QStringList>

namespace {

// A non-empty line means that a column came before, so the first column has to leave at least one
// character.
void separate(QByteArray &line)
{
    if (!line.isEmpty())
        line += '\t';
}

} // namespace

RunLogRowQueue::Row &RunLogRowQueue::Row::text(const QString &value)
{
    separate(m_line);
    // A text column cannot hold a NUL: the text ends there, as a bound value does, rather than failing the batch.
    appendCopyTextOfUtf8(m_line, value.left(value.indexOf(QChar(0))).toUtf8());
    return *this;
}

RunLogRowQueue::Row &RunLogRowQueue::Row::number(int value)
{
    separate(m_line);
    m_line += QByteArray::number(value);
    return *this;
}

RunLogRowQueue::Row &RunLogRowQueue::Row::null()
{
    separate(m_line);
    m_line += "\\N";
    return *this;
}

// The value goes in unescaped: it must already be valid COPY text without a tab or line break.
RunLogRowQueue::Row &RunLogRowQueue::Row::timestamp(const QByteArray &value)
{
    separate(m_line);
    m_line += value;
    return *this;
}

QStringList RunLogRowQueue::columnNames()
{
    return { QStringLiteral("ID"), QStringLiteral("TV_OWN"), QStringLiteral("REF_CODE"), QStringLiteral("REF_CODE0"),
        QStringLiteral("REF_LFDNR"), QStringLiteral("TV_POS"), QStringLiteral("TV_LVL"), QStringLiteral("CODE"),
        QStringLiteral("BEZ"), QStringLiteral("BEM"), QStringLiteral("MLEVEL"), QStringLiteral("PROT_STEP"),
        QStringLiteral("CLASSNAME"), QStringLiteral("NAME"), QStringLiteral("REF_TABLE"), QStringLiteral("REF_ID"),
        QStringLiteral("REF_OBJ"), QStringLiteral("INFO_1"), QStringLiteral("INFO_2"), QStringLiteral("INFO_3"),
        QStringLiteral("INFO_4"), QStringLiteral("COUNT_1"), QStringLiteral("COUNT_2"), QStringLiteral("COUNT_3"),
        QStringLiteral("COUNT_4"), QStringLiteral("INS_DATE"), QStringLiteral("UPD_DATE") };
}

void RunLogRowQueue::flush(TOraSession &session)
{
    if (m_lines.isEmpty())
        return;
    TOraLoader loader;
    loader.Session = &session;
    loader.TableName = QStringLiteral("VIS_D91");
    // The log session has no transaction open between flushes: the COPY alone writes the rows.
    loader.CommitsAlone = true;
    for (const QString &name : columnNames())
        loader.Columns.append(TDPColumn { name });
    loader.OnGetRowText = [this](TOraLoader *, int row, QByteArray &line, bool &isEOF) {
        isEOF = row > m_lines.size();
        if (!isEOF)
            line = m_lines.at(row - 1);
    };
    try {
        loader.Load();
        session.Commit();
    } catch (...) {
        // A rollback on a lost connection could throw itself and hide the error that is passed on
        // below.
        if (session.Connected() && session.InTransaction())
            session.Rollback();
        throw;
    }
    m_lines.clear();
}
