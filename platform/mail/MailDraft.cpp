#include "platform/mail/MailDraft.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString &mailProgramOverride()
{
    static QString program;
    return program;
}

// The mail program hands addresses and attachments' names to Thunderbird between apostrophes (to='...',
// attachment='...'): one inside a text would end it there and add fields of its own (bcc=..., attachment=...).
// It decodes the texts with "echo -e" before, which makes an apostrophe of a backslash sequence ("\x27") too.
bool endsAThunderbirdField(const QString &text)
{
    return text.contains(u'\'') || text.contains(u'\\');
}

} // namespace

QString mailProgram()
{
    const QString &program = mailProgramOverride();
    return !program.isEmpty() ? program : QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

void setMailProgram(const QString &program)
{
    mailProgramOverride() = program;
}

bool mailDraftArguments(const MailDraft &draft, QStringList &arguments, QString &error)
{
    arguments = { QStringLiteral("--utf8") };
    if (!draft.subject.isEmpty())
        arguments << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        arguments << QStringLiteral("--body") << draft.body;
    for (const QString &file : draft.attachments) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        if (endsAThunderbirdField(absolute)) {
            error = QStringLiteral("Ungültiger Name einer EMail-Anlage: ") + absolute;
            return false;
        }
        arguments << QStringLiteral("--attach") << absolute;
    }
    for (const QString &address : draft.to) {
        const QString trimmed = address.trimmed();
        if (trimmed.startsWith(u'-') || endsAThunderbirdField(trimmed)) {
            error = QStringLiteral("Ungültige EMail-Adresse: ") + trimmed;
            return false;
        }
        // Behind --to the program encodes the text as one address; given bare, a "mailto:" text would be taken
        // as a link whose fields (attach=...) reach the mail program.
        if (!trimmed.isEmpty())
            arguments << QStringLiteral("--to") << trimmed;
    }
    return true;
}

bool openMailDraft(const MailDraft &draft, QString &error)
{
    QStringList arguments;
    if (!mailDraftArguments(draft, arguments, error))
        return false;
    const QString program = mailProgram();
    if (program.isEmpty()) {
        error = QStringLiteral("Es ist kein EMail-Programm installiert (xdg-email).");
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        error = process.errorString();
        return false;
    }
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(400);
        QCoreApplication::processEvents();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = program + QStringLiteral(" endete mit dem Code ") + QString::number(process.exitCode());
        return false;
    }
    return true;
}
