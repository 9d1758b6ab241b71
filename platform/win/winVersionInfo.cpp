/*
 * Answers version queries from a fixed table and never opens the file: the last part of the path
 * is compared with the known module names, and a match gets a resource filled in from the build's
 * TAVEK_FILE_VERSION. Every module therefore reports the version this code was built with,
 * whatever the file on disk holds.
 */
#include "platform/win/winVersionInfo.h"

#include <QFileInfo>

#ifndef TAVEK_FILE_VERSION
#error "TAVEK_FILE_VERSION: the build's version comes from the project (CMakeLists.txt)"
#endif

namespace {

// Per module: its file name as built on this system first, then the name the callers may still use.
const QList<QList<const char *>> &moduleFileNames()
{
    // Order within a row matters: winVersionResource() reports the first name as OriginalFilename,
    // so a file called vorlin.dll answers libvorlin.so.
    static const QList<QList<const char *>> modules = {
        { "libvorlin.so", "vorlin.dll" },
        { "libovksys.so", "ovksys.dll" },
        { "update", "update.exe" },
        { "tavek-host", "tavek-host.exe" },
        { "tavek-screens", "tavek-screens.exe" },
        { "tavek-debug-monitor", "tavek-debug-monitor.exe" },
        { "libovkdms.so", "ovkdms.dll" },
        { "libovkBEA.so", "ovkBEA.dll" },
    };
    return modules;
}

} // namespace

QString WinVersionResource::translation() const
{
    // Padding keeps each half at four digits; 0x0409 would otherwise shrink to 409 and shift the
    // code page.
    return QString::asprintf("%04X%04X", unsigned(language), unsigned(codePage));
}

std::optional<QString> WinVersionResource::value(const QString &key) const
{
    // Should a key occur twice, the first entry wins.
    for (const auto &entry : strings) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return std::nullopt;
}

std::optional<WinVersionResource> winVersionResource(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A known name is not enough: a missing file or a folder called update has no resource.
    if (fileName.isEmpty() || !info.isFile())
        return std::nullopt;
    const QString name = info.fileName();
    for (const QList<const char *> &fileNames : moduleFileNames()) {
        for (const char *moduleFile : fileNames) {
            if (name.compare(QLatin1String(moduleFile), Qt::CaseInsensitive) != 0)
                continue;
            WinVersionResource resource;
            resource.language = 0x0409; // US English
            resource.codePage = 0x04E4; // 1252
            const QString version = QStringLiteral(TAVEK_FILE_VERSION);
            resource.strings = {
                { QStringLiteral("FileVersion"), version },
                { QStringLiteral("OriginalFilename"), QLatin1String(fileNames.first()) },
                { QStringLiteral("ProductName"), QStringLiteral("TAVEK") },
                { QStringLiteral("ProductVersion"), version },
            };
            return resource;
        }
    }
    return std::nullopt;
}
