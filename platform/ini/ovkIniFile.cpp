/*
 * Reads and writes ini files as a list of lines, so that comments, blank lines and the order of
 * keys survive a change. IniDocument holds the lines with their encoding and line end, and finds
 * sections and keys by scanning them at each access. TCustomIniFile offers the typed reads and
 * writes and calls beforeAccess() before it uses the lines and afterChange() after it alters them.
 * TIniFile uses these two to reread a changed file and to save at once; TMemIniFile loads in its
 * constructor and writes in UpdateFile().
 */
#include "platform/ini/ovkIniFile.h"

#include "platform/core/LineBreak.h"
#include "platform/core/WholeFileSave.h"
#include "platform/win/winAnsi.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// Section and key names are matched without regard to case throughout.
bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// "[Name]" with anything after the closing bracket ignored.
bool parseSectionLine(const QString &line, QString *name)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return false;
    // The first closing bracket ends the name: "[Main] x" gives "Main". This is why
    // checkStorable() refuses a "]" in a section name.
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = text.mid(1, close - 1).trimmed();
    return true;
}

// "Key=Value"; comment lines (";") and lines without "=" or without a key are no keys.
bool parseKeyLine(const QString &line, QString *key, QString *value)
{
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('[')))
        return false;
    // Only the first "=" separates: "a=b=c" is the key "a" with the value "b=c". An "=" at the
    // very start leaves no key.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString name = text.left(eq).trimmed();
    if (name.isEmpty())
        return false;
    if (key)
        *key = name;
    if (value)
        *value = text.mid(eq + 1).trimmed();
    return true;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// What could not be read back as the same section, key and value must not get into the file: a line break
// in a value would even open sections of its own, a lone surrogate has no encoding and would come back as "?".
void checkStorable(const QString &section, const QString &ident, const QString &value)
{
    // The names are checked trimmed because write() stores them trimmed and the search trims them
    // too.
    const QString s = section.trimmed();
    const QString k = ident.trimmed();
    if (s.isEmpty() || hasLineBreak(s) || s.contains(QLatin1Char(']')) || !s.isValidUtf16())
        throw EIniFileException(QStringLiteral("Invalid section name: ") + section);
    // Each of these would be read back as something else: an "=" would end the key early, a
    // leading ";" makes a comment and a leading "[" a section.
    if (k.isEmpty() || hasLineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';'))
        || k.startsWith(QLatin1Char('[')) || !k.isValidUtf16())
        throw EIniFileException(QStringLiteral("Invalid key name: ") + ident);
    // The value is checked before WriteString() trims it, so a line break at its end is refused as
    // well.
    if (hasLineBreak(value))
        throw EIniFileException(QStringLiteral("Line break in the value of ") + section + QLatin1Char('/') + ident);
    if (!value.isValidUtf16())
        throw EIniFileException(
            QStringLiteral("Invalid character in the value of ") + section + QLatin1Char('/') + ident);
}

// Reads a decimal number, or a hexadecimal one after "$" or "0x", with an optional sign in front:
// "$1F" is 31 and "-0x10" is -16. The result is written only on success.
bool parseIniInteger(const QString &text, int *result)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    // toLongLong() would take a second sign or leading blanks itself; this refuses "--5" and "-
    // 5".
    if (digits.isEmpty() || !digits.at(0).isLetterOrNumber())
        return false;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, base);
    // Hexadecimal texts may use all 32 bits (as $FFFFFFFF for -1).
    const qlonglong limit = base == 16 ? 0xFFFFFFFFLL : 0x7FFFFFFFLL + (negative ? 1 : 0);
    // In decimal, 2147483647 is the largest value and 2147483648 passes only with a minus, as the
    // lowest int.
    if (!ok || value > limit)
        return false;
    *result = static_cast<int>(static_cast<quint32>(negative ? -value : value));
    return true;
}

} // namespace

// The text is kept as UTF-8, which message() turns back, so umlauts in it survive.
EIniFileException::EIniFileException(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString EIniFileException::message() const
{
    return QString::fromStdString(what());
}

// What stat tells of a file, enough to see that it was written since: a rewrite through a new file changes the
// inode, a write in place the change time, which no program can set back.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    static FileStamp of(const QString &fileName)
    {
        FileStamp stamp;
        // An empty name or a failed stat leaves the default stamp. Two such stamps are equal, so a
        // file that stays missing is not loaded again at each access.
        struct stat info { };
        if (fileName.isEmpty() || stat(QFile::encodeName(fileName).constData(), &info) != 0)
            return stamp;
        stamp = { true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
        return stamp;
    }

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && sameTime(modified, other.modified) && sameTime(changed, other.changed);
    }

    // File times advance in clock ticks of a few milliseconds: a file written in the tick we read it may be
    // written again in the same tick without a visible change. Such a stamp is not trusted.
    bool settled() const
    {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        // Only whole seconds are compared: from 10.9 to 12.0 counts as 2, so at least a little
        // over one second has passed. A time in the future is never settled, and the file is then
        // read at each access.
        return !exists || (now.tv_sec - modified.tv_sec >= 2 && now.tv_sec - changed.tv_sec >= 2);
    }

private:
    static bool sameTime(const timespec &a, const timespec &b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

// The lines of one ini file and how it is stored.
class IniDocument {
public:
    // The section covers the lines from header up to but not including end; its keys start at
    // header + 1.
    struct Section {
        qsizetype header = -1; // line of "[Name]"
        qsizetype end = -1; // first line after the section
        bool found() const { return header >= 0; }
    };

    // How the file is stored: Windows-1252 without a mark, else the encoding its byte order mark names (Notepad
    // saves "Unicode" as UTF-16).
    enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

    // The lines without their line ends, comments and blank ones included.
    QStringList lines;
    Encoding encoding = Encoding::Ansi;
    QString lineEnd = CRLF;
    // An existing file that could not be read is never written over.
    bool unreadable = false;
    // The file as it was before its lines were read, when that is safe to compare with; none after a change.
    std::optional<FileStamp> readStamp;

    void clear()
    {
        lines.clear();
        encoding = Encoding::Ansi;
        lineEnd = CRLF;
        unreadable = false;
        readStamp.reset();
    }

    // Replaces the lines only; encoding and line end stay. A break at the end of the text opens no
    // further line: "a\n" is one line and "a\n\n" is two, the second empty.
    void setText(const QString &text)
    {
        lines.clear();
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                continue;
            lines.append(text.mid(start, i - start));
            // CR LF is one break; without this step it would leave an empty line after each line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        if (start < text.size())
            lines.append(text.mid(start));
    }

    // Reads the file again unless it is as it was when last read.
    void reload(const QString &fileName)
    {
        // Taken before the file is read: if someone writes in between, the next stamp differs and
        // the file is read again. A stamp taken afterwards would hide that change.
        const FileStamp stamp = FileStamp::of(fileName);
        if (readStamp && *readStamp == stamp)
            return;
        load(fileName);
        // load() has dropped the old stamp. Without a new one the next access reads the file
        // again, which costs time but misses no change.
        if (stamp.settled())
            readStamp = stamp;
    }

    void load(const QString &fileName)
    {
        clear();
        // A missing file is an empty document and not an unreadable one, so that a later save can
        // create it.
        if (fileName.isEmpty() || !QFileInfo::exists(fileName))
            return;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            unreadable = true;
            return;
        }
        const QByteArray bytes = file.readAll();
        QString text;
        if (bytes.startsWith(kUtf8Bom)) {
            encoding = Encoding::Utf8;
            text = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
        } else if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
            encoding = bytes.startsWith(kUtf16LeBom) ? Encoding::Utf16Le : Encoding::Utf16Be;
            // Both UTF-16 marks are two bytes long, so the size of one serves for either.
            text = QStringDecoder(encoding == Encoding::Utf16Le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)
                       .decode(bytes.mid(kUtf16LeBom.size()));
        } else {
            text = stringFromAnsi(bytes);
        }
        // A file with mixed line ends counts as CR LF and is written so throughout; one without
        // any break keeps the CR LF set by clear().
        if (!text.contains(CRLF) && text.contains(QLatin1Char('\n')))
            lineEnd = QStringLiteral("\n");
        setText(text);
    }

    // Forms the bytes of the whole file. Each line gets a line end, also a last one that had none
    // when read. It is not const because it may change the encoding.
    QByteArray bytes()
    {
        QString text;
        for (const QString &line : std::as_const(lines))
            text += line + lineEnd;
        if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
            const bool little = encoding == Encoding::Utf16Le;
            QStringEncoder encoder(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
            return (little ? kUtf16LeBom : kUtf16BeBom) + QByteArray(encoder.encode(text));
        }
        if (encoding == Encoding::Ansi) {
            const QByteArray ansi = ansiFromString(text);
            // A character that Windows-1252 lacks does not survive the way there and back. The
            // document then changes to UTF-8 and stays so for later saves.
            if (stringFromAnsi(ansi) == text)
                return ansi;
            encoding = Encoding::Utf8;
        }
        // The mark is needed: load() takes a file without one for Windows-1252.
        return kUtf8Bom + text.toUtf8();
    }

    void save(const QString &fileName)
    {
        // The lines now differ from the file until it is read again, also when writing fails.
        readStamp.reset();
        // The order matters: for an unreadable file neither the bytes are formed nor the file
        // touched.
        if (unreadable || !saveWholeFile(fileName, bytes()))
            throw EIniFileException(
                QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht geschrieben werden."));
    }

    // Finds the first section of that name; a later one of the same name is not looked at. The
    // section ends at the next header of whatever name, or behind the last line.
    Section findSection(const QString &name) const
    {
        Section result;
        const QString wanted = name.trimmed();
        QString current;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!parseSectionLine(lines.at(i), &current))
                continue;
            if (result.found()) {
                result.end = i;
                return result;
            }
            if (sameName(current, wanted))
                result.header = i;
        }
        if (result.found())
            result.end = lines.size();
        return result;
    }

    // Returns the line of the first key of that name, or -1. On the way value receives the value
    // of each key line passed, so it means something only when a line was found.
    qsizetype findKey(const Section &section, const QString &ident, QString *value = nullptr) const
    {
        const QString wanted = ident.trimmed();
        QString key;
        for (qsizetype i = section.header + 1; section.found() && i < section.end; ++i) {
            if (parseKeyLine(lines.at(i), &key, value) && sameName(key, wanted))
                return i;
        }
        return -1;
    }

    // Key and value of every key line of the section, in file order.
    QList<std::pair<QString, QString>> entries(const QString &sectionName) const
    {
        QList<std::pair<QString, QString>> result;
        const Section section = findSection(sectionName);
        QString key;
        QString value;
        for (qsizetype i = section.header + 1; section.found() && i < section.end; ++i) {
            if (parseKeyLine(lines.at(i), &key, &value))
                result.append({ key, value });
        }
        return result;
    }

    // Replaces the value of an existing key, adds a key to an existing section or appends a new
    // section. It checks nothing itself: checkStorable() has to run before it.
    void write(const QString &sectionName, const QString &ident, const QString &value)
    {
        const Section section = findSection(sectionName);
        if (!section.found()) {
            // One blank line sets the new section apart, unless the file is empty or ends with a
            // blank line already.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + sectionName.trimmed() + QLatin1Char(']'));
            lines.append(ident.trimmed() + QLatin1Char('=') + value);
            return;
        }
        const qsizetype existing = findKey(section, ident);
        if (existing >= 0) {
            QString key;
            // The key keeps the spelling it has in the file: writing "width" over "Width=1" leaves
            // "Width".
            parseKeyLine(lines.at(existing), &key, nullptr);
            lines[existing] = key + QLatin1Char('=') + value;
            return;
        }
        // New keys go behind the last key, so that comments in front of the next section stay with it.
        qsizetype insertAt = section.header + 1;
        for (qsizetype i = section.header + 1; i < section.end; ++i) {
            if (parseKeyLine(lines.at(i), nullptr, nullptr))
                insertAt = i + 1;
        }
        lines.insert(insertAt, ident.trimmed() + QLatin1Char('=') + value);
    }
};

TCustomIniFile::TCustomIniFile(const QString &fileName)
    : m_fileName(fileName)
    , m_document(std::make_unique<IniDocument>())
{
}

// Defined here, where IniDocument is complete, because deleting the document needs its full type.
TCustomIniFile::~TCustomIniFile() = default;

// Tells how the last load went; unlike the reads below it does not call beforeAccess().
bool TCustomIniFile::Unreadable() const
{
    return document().unreadable;
}

// Replaces all lines, so changes not yet saved are lost.
void TCustomIniFile::loadFromFile() const
{
    m_document->load(m_fileName);
}

void TCustomIniFile::saveToFile() const
{
    m_document->save(m_fileName);
}

bool TCustomIniFile::SectionExists(const QString &section) const
{
    beforeAccess();
    return m_document->findSection(section).found();
}

bool TCustomIniFile::ValueExists(const QString &section, const QString &ident) const
{
    beforeAccess();
    return m_document->findKey(m_document->findSection(section), ident) >= 0;
}

// The default stands for a missing key only: a key with nothing behind its "=" gives an empty
// text.
QString TCustomIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    beforeAccess();
    QString value;
    if (m_document->findKey(m_document->findSection(section), ident, &value) < 0)
        return defaultValue;
    return value;
}

int TCustomIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    int value = 0;
    // A missing key reads as an empty text, which is no number, so it gives the default just as a
    // value like "abc" does.
    return parseIniInteger(ReadString(section, ident, QString()), &value) ? value : defaultValue;
}

// Any number but 0 is true. A word such as "true" is no number and gives the default.
bool TCustomIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // Checked first, so that a refused value leaves both the lines and the file as they were.
    checkStorable(section, ident, value);
    // Has to come before the change: a reload afterwards would throw the new value away.
    beforeAccess();
    // Reading trims values, so blanks around them would not come back anyway.
    m_document->write(section, ident, value.trimmed());
    afterChange();
}

void TCustomIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TCustomIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomIniFile::ReadSection(const QString &section, QStringList &keys) const
{
    beforeAccess();
    keys.clear();
    // A key that stands twice in the section is listed twice, in file order.
    for (const auto &entry : m_document->entries(section))
        keys.append(entry.first);
}

void TCustomIniFile::ReadSections(QStringList &sections) const
{
    beforeAccess();
    sections.clear();
    QString name;
    for (const QString &line : std::as_const(m_document->lines)) {
        if (!parseSectionLine(line, &name))
            continue;
        // Names that differ only in case count as one section, listed in the spelling met first.
        const bool known = std::any_of(
            sections.cbegin(), sections.cend(), [&name](const QString &other) { return sameName(other, name); });
        if (!known)
            sections.append(name);
    }
}

void TCustomIniFile::ReadSectionValues(const QString &section, QStringList &lines) const
{
    beforeAccess();
    lines.clear();
    // The lines are put together again from the trimmed parts: "a = 1" in the file becomes "a=1".
    for (const auto &entry : m_document->entries(section))
        lines.append(entry.first + QLatin1Char('=') + entry.second);
}

void TCustomIniFile::EraseSection(const QString &section)
{
    beforeAccess();
    const IniDocument::Section found = m_document->findSection(section);
    if (!found.found())
        return;
    m_document->lines.remove(found.header, found.end - found.header);
    afterChange();
}

void TCustomIniFile::DeleteKey(const QString &section, const QString &ident)
{
    beforeAccess();
    const qsizetype line = m_document->findKey(m_document->findSection(section), ident);
    if (line < 0)
        return;
    m_document->lines.removeAt(line);
    afterChange();
}

TIniFile::TIniFile(const QString &fileName)
    : TCustomIniFile(fileName)
{
}

// Lets changes by other programs show at the next access; while the stamp matches, this costs a
// stat and no read.
void TIniFile::beforeAccess() const
{
    document().reload(FileName());
}

// Each single change writes the whole file, and a failed write throws out of the calling method.
// The next access then reads the file again, as save() has dropped the stamp.
void TIniFile::afterChange()
{
    saveToFile();
}

// Loads the lines once, here. With an empty name the document starts empty.
TMemIniFile::TMemIniFile(const QString &fileName)
    : TCustomIniFile(fileName)
{
    loadFromFile();
}

void TMemIniFile::GetStrings(QStringList &lines) const
{
    lines = document().lines;
}

// Joined and split again, { "[A]\r\nx=1", "y=2" } becomes three lines.
void TMemIniFile::SetStrings(const QStringList &lines)
{
    // The class library's string list: a line may itself hold line breaks.
    document().setText(lines.join(QLatin1Char('\n')));
}

// Only the lines go; the encoding and line end of the loaded file stay for a later UpdateFile().
void TMemIniFile::Clear()
{
    document().lines.clear();
}

// Without reload the lines stay as they are, and UpdateFile() writes them under the new name.
void TMemIniFile::Rename(const QString &fileName, bool reload)
{
    setFileName(fileName);
    if (reload)
        loadFromFile();
}

// Does nothing without a file name, as for an ini text held in memory only.
void TMemIniFile::UpdateFile()
{
    if (!FileName().isEmpty())
        saveToFile();
}
