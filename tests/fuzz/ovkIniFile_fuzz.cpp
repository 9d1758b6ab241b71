// The ini reader and writer: any file reads, and what a write accepts reads back as written.

#include "platform/ini/ovkIniFile.h"
#include "tests/fuzz/FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("fuzz.ini"));
    const FuzzInput input(data, size);
    {
        // The file's bytes: the input after its first byte up to the first NUL, so that both encodings and any
        // line ends occur.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        const QByteArray bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).mid(1);
        file.write(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
    }
    const QString section = input.text(1);
    const QString key = input.text(2);
    const QString value = input.text(3);

    TMemIniFile ini(fileName);
    QStringList names;
    ini.ReadSections(names);
    for (const QString &name : std::as_const(names)) {
        QStringList keys;
        ini.ReadSection(name, keys);
        ini.ReadSectionValues(name, keys);
        ini.ReadInteger(name, key, 0);
    }
    ini.ReadString(section, key, QString());
    try {
        ini.WriteString(section, key, value);
        ini.UpdateFile();
    } catch (const EIniFileException &) {
        return 0;
    }
    FUZZ_CHECK(ini.ReadString(section, key, QString()) == value.trimmed());
    const TMemIniFile reread(fileName);
    FUZZ_CHECK(reread.ReadString(section, key, QStringLiteral("<none>")) == value.trimmed());
    return 0;
}
