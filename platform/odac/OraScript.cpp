#include "platform/odac/OraScript.h"

#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraStatement.h"
#include "platform/win/winAnsi.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString readScriptFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EOraError(
            0, QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    // Without a mark a script is UTF-8 or, saved by an older editor, the ANSI code page: its umlauts are no valid
    // UTF-8 and would else reach the database as replacement characters.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? stringFromAnsi(bytes) : text;
}

} // namespace

TOraScript::TOraScript(QObject *owner)
    : QObject(owner)
{
}

void TOraScript::Execute()
{
    m_errorOffset = 0;
    for (const OraScriptUnit &unit : splitOraScript(SQL)) {
        try {
            Session->execute(unit.text);
        } catch (const EOraError &error) {
            m_errorOffset = unit.start + std::max(error.ErrorOffset(), 0) + 1;
            TErrorAction action = TErrorAction::eaFail;
            if (OnError)
                OnError(this, error, unit.text, action);
            if (action == TErrorAction::eaContinue)
                continue;
            if (action == TErrorAction::eaAbort)
                return;
            throw;
        }
    }
}

void TOraScript::ExecuteFile(const QString &fileName)
{
    SQL = readScriptFile(fileName);
    Execute();
}
