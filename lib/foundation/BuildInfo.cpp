/*
 * Supplies fixed lines for the info dialog: both functions return text compiled in here, so
 * nothing is detected at run time and a changed option shows only once the table is edited.
 */
#include "lib/foundation/BuildInfo.h"

#include <QStringList>

QString MemoryManagerInfo()
{
    return QStringLiteral("MemoryManager           : ShareMem");
}

QString BuildOptionsText()
{
    static const struct {
        const char *name;
        bool value;
    } options[] = {
        { "EUREKALOG", true },
        { "EUREKALOG_VER6", true },
        { "DEVEXPR_TAVEK", true },
        { "USE_REPORT", true },
        { "RBTEECHART", false },
        { "USESCINTILLA", false },
        { "RTF_TEXT", false },
        { "USE_OLECONTAINER", false },
        { "USE_SYNEDIT", true },
        { "DLL_MODUS", false },
        { "DLL_NOGUI", false },
    };
    // Names are padded to 24 characters so that their colons line up with the one in
    // MemoryManagerInfo.
    QStringList lines;
    for (const auto &option : options)
        lines << QString::fromLatin1(option.name).leftJustified(24) + QStringLiteral(": ")
                + (option.value ? QStringLiteral("True") : QStringLiteral("False"));
    return lines.join(QStringLiteral("\r\n"));
}
