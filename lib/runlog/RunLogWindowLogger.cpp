/*
 * Turns headers, footers, sums and simple messages into indented lines appended to a string list
 * model. The model is either created here and owned, or lent by the caller; bOwnsList tells which,
 * and every change of list first releases an owned one. Lines are dropped while there is no list
 * or the logger is suspended.
 */
#include "lib/runlog/RunLogWindowLogger.h"

#include <QRegularExpression>
#include <QStringListModel>

TovkWindowLogger::TovkWindowLogger(QObject *Owner)
    : TovkCustomLogger(Owner)
{
    bIsSimpleLog = true;
}

TovkWindowLogger::~TovkWindowLogger()
{
    freeOwnList();
}

void TovkWindowLogger::freeOwnList()
{
    // A lent list is never deleted. The QPointer is null if the model has already gone, and
    // deleting null does nothing.
    if (bOwnsList)
        delete FLogList.data();
    bOwnsList = false;
}

void TovkWindowLogger::InitStringList()
{
    freeOwnList();
    FLogList = new QStringListModel();
    bOwnsList = true;
}

void TovkWindowLogger::setProtLogList(QStringListModel *Value)
{
    freeOwnList();
    FLogList = Value;
}

void TovkWindowLogger::addLine(const QString &Line)
{
    if (!FLogList || isSuspended())
        return;
    const int row = FLogList->rowCount();
    FLogList->insertRows(row, 1);
    FLogList->setData(FLogList->index(row), QString(indentation() + Line));
}

void TovkWindowLogger::addLines(const QString &Text)
{
    // CR LF stands first so that it counts as one break: "a", CR LF, "b" gives two lines, not
    // three. A break at the end of the text gives a blank last line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : Text.split(lineBreak))
        addLine(line);
}

void TovkWindowLogger::LogSimple(int, const QString &_sMessage)
{
    addLine(_sMessage);
}

void TovkWindowLogger::WriteHeader(
    const QString &_sHeader, const QString &, const QString &, const QString &, const QString &, int)
{
    addLines(_sHeader);
}

void TovkWindowLogger::WriteFooter(
    const QString &_sFooter, const QString &, const QString &, const QString &, const QString &, int)
{
    addLines(_sFooter);
}

void TovkWindowLogger::WriteSumme(
    const TovkProtSumme &_Summe, const QString &, const QString &, const QString &, const QString &, int)
{
    // A label "Zeilen" with a count of 3 gives "Zeilen : 3".
    addLine(_Summe.Ausgabe + QStringLiteral(" : ") + QString::number(_Summe.Count));
}
