// A stand-in for libovksys.so that the updater's tests copy beside the program. It answers from the file
// "fake-ovksys.txt" in its own folder and writes each call, with its arguments as raw bytes, to "fake-ovksys.log"
// there. Lines of the answer file: "<export>=<code> <code> ..." (one code per call, the last one repeats; "raise"
// makes Connect throw), "<param>=<value>" for GetParam, and "ProcessEvents=1", with which ExecIniScript lets the
// program's events through while it works, as the real library's transport import does. Like the real library it
// keeps a connect state, and answers CONNECT_ERROR in every state.

#include "sys/ovksys/ovksysExports.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <dlfcn.h>

#include <stdexcept>

namespace {

std::int32_t connectState = -1;
QHash<QByteArray, int> callCounts;
QByteArray paramBuffer;

QString ownFolder()
{
    Dl_info info {};
    dladdr(reinterpret_cast<void *>(&ownFolder), &info);
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QHash<QByteArray, QByteArray> answers()
{
    QHash<QByteArray, QByteArray> result;
    QFile file(QDir(ownFolder()).filePath(QStringLiteral("fake-ovksys.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            result.insert(line.left(equals), line.mid(equals + 1));
    }
    return result;
}

void logCall(const char *name, std::initializer_list<const char *> arguments)
{
    QByteArray line = name;
    line += '(';
    bool first = true;
    for (const char *argument : arguments) {
        if (!first)
            line += '|';
        line += argument ? QByteArray(argument) : QByteArray("<null>");
        first = false;
    }
    line += ")\n";
    QFile file(QDir(ownFolder()).filePath(QStringLiteral("fake-ovksys.log")));
    if (file.open(QIODevice::Append))
        file.write(line);
}

// The scripted answer of this call of Name: a code, or "raise" for an exception.
QByteArray scriptedAnswer(const char *name)
{
    const QList<QByteArray> codes = answers().value(name).simplified().split(' ');
    const int call = callCounts[name]++;
    return codes.value(qMin(call, int(codes.size()) - 1));
}

// The scripted code of this call of Name; 0 when the file names none.
std::int32_t scriptedCode(const char *name)
{
    return scriptedAnswer(name).toInt();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t Connect(
    const char *connectionFile, const char *connectParams, const char *logFile)
{
    logCall("Connect", { connectionFile, connectParams, logFile });
    const QByteArray answer = scriptedAnswer("Connect");
    // A library that lets an exception out.
    if (answer == "raise") {
        connectState = 112;
        throw std::runtime_error("Anmeldung abgelehnt");
    }
    connectState = answer.toInt();
    return connectState;
}

__attribute__((visibility("default"))) void Disconnect()
{
    logCall("Disconnect", {});
    connectState = -1;
}

__attribute__((visibility("default"))) std::int32_t SetParams(const char *lines)
{
    logCall("SetParams", { lines });
    return connectState != 0 ? connectState : scriptedCode("SetParams");
}

__attribute__((visibility("default"))) const char *GetParam(const char *name)
{
    logCall("GetParam", { name });
    QByteArray key = name ? QByteArray(name) : QByteArray();
    if (key.startsWith("\xEF\xBB\xBF"))
        key = key.mid(3);
    // Like the real library, the reason of a failed set-up answers in every state.
    paramBuffer = connectState == 0 || key == "CONNECT_ERROR" ? answers().value(key) : QByteArray();
    return paramBuffer.constData();
}

__attribute__((visibility("default"))) std::int32_t StructUpdateRequired(
    const char *connectionFile, const char *scriptFile)
{
    logCall("StructUpdateRequired", { connectionFile, scriptFile });
    return scriptedCode("StructUpdateRequired");
}

__attribute__((visibility("default"))) std::int32_t ExecIniScript(const char *scriptFile)
{
    logCall("ExecIniScript", { scriptFile });
    if (answers().value("ProcessEvents") == "1")
        QCoreApplication::processEvents();
    return connectState != 0 ? connectState : scriptedCode("ExecIniScript");
}
}
