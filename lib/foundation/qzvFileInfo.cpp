/*
 * Answers questions about files (times, sizes, version texts, where a loaded module lies), waits
 * while the application goes on handling its events, and reads or writes object properties by
 * name. DelayMs and WaitForFileAccess share one polling loop and differ only in the condition they
 * hand it. SetPropOrd and GetPropVariant go the same way: aliasOf first picks out names with a
 * meaning of their own, and only what it leaves over is looked up in Qt's property table. Failures
 * come back as values such as false, -1, an empty text or the caller's default; no message is
 * shown here.
 */
#include "lib/foundation/qzvFileInfo.h"

#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/win/winSystem.h"
#include "platform/win/winVersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QThread>
#include <QUuid>
#include <QWidget>

#include <link.h>

#include <algorithm>
#include <functional>

namespace {

QString appFileIfEmpty(const QString &fileName)
{
    return fileName.isEmpty() ? GetAppFileName() : fileName;
}

// Waits up to Ms milliseconds, handling the application's events, until Done answers true.
void waitProcessing(int ms, const std::function<bool()> &done)
{
    // With no time to wait the condition is not even asked once.
    if (ms <= 0)
        return;
    QElapsedTimer timer;
    timer.start();
    // The condition is asked before the clock, so one that already holds returns without handling
    // an event. The time is a lower bound: a slow event handler can stretch it, and handlers run
    // here may call back into the caller's object. The short sleep keeps the loop from occupying a
    // processor core.
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// "1.234.567": the picture ###,###,... with German thousands separators; 0 gives no digits.
QString groupedDigits(qint64 value)
{
    // An empty file or a folder therefore shows blanks in FileSizeStr, while a missing file shows
    // "-1".
    if (value == 0)
        return QString();
    QString digits = QString::number(value < 0 ? -value : value);
    // Working from the right keeps the positions still to come valid: 1234567 has 7 digits, so
    // dots go in at 4 ("1234.567") and then at 1 ("1.234.567"). Three digits start at 0 and get
    // none.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return value < 0 ? u'-' + digits : digits;
}

// --- Properties by name ---

QWidget *asWidget(QObject *instance)
{
    return qobject_cast<QWidget *>(instance);
}

// The class library's Tag exists on every component; here it is a dynamic property.
const char *const TagProperty = "Tag";

// None sends the caller on to the Qt property of that name.
enum class Alias { None, Visible, Left, Top, Width, Height, TabStop, Tag };

// The class library's names whose meaning differs from a Qt property of the same name (or that Qt lacks).
Alias aliasOf(QObject *instance, const QString &name)
{
    // Asked before the widget test, because Tag works on objects that are not widgets too.
    if (name.compare(QLatin1String("Tag"), Qt::CaseInsensitive) == 0)
        return Alias::Tag;
    if (!asWidget(instance))
        return Alias::None;
    static const QList<QPair<QLatin1String, Alias>> widgetAliases = {
        { QLatin1String("Visible"), Alias::Visible },
        { QLatin1String("Left"), Alias::Left },
        { QLatin1String("Top"), Alias::Top },
        { QLatin1String("Width"), Alias::Width },
        { QLatin1String("Height"), Alias::Height },
        { QLatin1String("TabStop"), Alias::TabStop },
    };
    for (const auto &alias : widgetAliases) {
        if (name.compare(alias.first, Qt::CaseInsensitive) == 0)
            return alias.second;
    }
    return Alias::None;
}

bool metaPropertyByName(QObject *instance, const QString &name, QMetaProperty &property)
{
    // The table includes inherited properties, base class first, so of two names differing only in
    // case the inherited one wins. Dynamic properties are not in it, which is why Tag is handled
    // apart. The out parameter is set only on a hit.
    const QMetaObject *meta = instance->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) {
            property = meta->property(i);
            return true;
        }
    }
    return false;
}

bool isIntegerType(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isOrdinal(const QMetaProperty &property)
{
    // Enumerations have meta types of their own that isIntegerType does not list, hence the
    // separate test.
    return property.isEnumType() || property.metaType().id() == QMetaType::Bool || isIntegerType(property.metaType());
}

bool setAlias(QWidget *widget, Alias alias, int value)
{
    switch (alias) {
    case Alias::Visible:
        widget->setVisible(value != 0);
        return true;
    // move() and resize() take both values at once, so the one not meant to change is passed back
    // as it is.
    case Alias::Left:
        widget->move(value, widget->y());
        return true;
    case Alias::Top:
        widget->move(widget->x(), value);
        return true;
    case Alias::Width:
        widget->resize(value, widget->height());
        return true;
    case Alias::Height:
        widget->resize(widget->width(), value);
        return true;
    case Alias::TabStop: {
        const int policy = widget->focusPolicy();
        // Only the Tab bit changes: a widget with StrongFocus can still be focused by a click
        // after its TabStop is cleared.
        widget->setFocusPolicy(Qt::FocusPolicy(value != 0 ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
        return true;
    }
    default:
        return false;
    }
}

QVariant getAlias(QWidget *widget, Alias alias)
{
    switch (alias) {
    case Alias::Visible:
        // This is the widget's own setting: a child in a window not shown yet counts as visible
        // here, while isVisible() would say false.
        return !widget->isHidden();
    case Alias::Left:
        return widget->x();
    case Alias::Top:
        return widget->y();
    case Alias::Width:
        return widget->width();
    case Alias::Height:
        return widget->height();
    case Alias::TabStop:
        return (widget->focusPolicy() & Qt::TabFocus) != 0;
    default:
        return QVariant();
    }
}

} // namespace

// --- File and version information -------------------------------------------------------------------------------

bool FileClearAttr(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    // Only the owner's write right is added. FileSetReadOnly takes the right from everybody, so
    // calling the two in turn does not bring back write rights of the group or of others.
    return QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteOwner);
}

bool FileSetReadOnly(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    const QFileDevice::Permissions writable
        = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(fileName, QFile::permissions(fileName) & ~writable);
}

TDateTime FileDateTime(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A missing file leaves the time invalid and so shares the answer -1 with an unreadable time.
    const QDateTime modified = info.exists() ? info.lastModified().toUTC() : QDateTime();
    if (!modified.isValid())
        return -1;
    const QDate date = modified.date();
    const QTime time = modified.time();
    return encodeDateTime(
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec());
}

QString FileDateTimeStr(const QString &fileName)
{
    return DateTimeToStrDE(FileDateTime(appFileIfEmpty(fileName)));
}

qint64 FileSizeOf(const QString &fileName)
{
    const QFileInfo info(QFileInfo(fileName).absoluteFilePath());
    if (fileName.isEmpty() || !info.exists())
        return -1;
    // A folder exists, so it answers 0 and leaves -1 to names that are not there.
    if (info.isDir())
        return 0;
    return info.size();
}

QString FileSizeStr(const QString &fileName, int width)
{
    return strPadLeftBlank(strTrim(groupedDigits(FileSizeOf(fileName))), width);
}

QString GetVersionInfoValue(const QString &fileName, const QString &key)
{
    const QString notDefined = QStringLiteral("Not defined");
    const auto resource = winVersionResource(fileName);
    // A table with another translation is treated like no table at all. The answer is then a text
    // and not empty, so callers testing for emptiness will not notice a missing value.
    if (!resource || resource->translation() != QLatin1String("040904E4"))
        return notDefined;
    return resource->value(key).value_or(notDefined);
}

QString GetFileVersionByTranslation(const QString &fileName)
{
    // Unlike GetVersionInfoValue, this accepts a table of any translation and answers an empty
    // text when there is no value.
    const auto resource = winVersionResource(appFileIfEmpty(fileName));
    return resource ? resource->value(QStringLiteral("FileVersion")).value_or(QString()) : QString();
}

QString GetFileVersionStr(const QString &fileName)
{
    // The name is resolved here because GetVersionInfoValue takes it as it stands and does not
    // replace an empty one by the program's file.
    const QString name = appFileIfEmpty(fileName);
    const QString version = strPrintableOnly(GetFileVersionByTranslation(name), true);
    return IsEmptyText(version) ? GetVersionInfoValue(name, QStringLiteral("FileVersion")) : version;
}

QString GetModulePath(const QString &moduleName)
{
    // dl_iterate_phdr takes a plain function, so the lambda cannot capture anything; wanted name
    // and result travel through its data pointer. Only the file name is compared, case included,
    // and a folder given in moduleName is ignored.
    struct Search {
        QString wanted;
        QString found;
    } search { QFileInfo(moduleName).fileName(), QString() };
    if (search.wanted.isEmpty())
        return QString();
    // The loader reports the main program with an empty name, so the walk below would never find
    // it.
    const QString program = QCoreApplication::applicationFilePath();
    if (QFileInfo(program).fileName() == search.wanted)
        return program;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) -> int {
            auto *s = static_cast<Search *>(data);
            const QString path = QString::fromLocal8Bit(info->dlpi_name);
            if (path.isEmpty() || QFileInfo(path).fileName() != s->wanted)
                return 0;
            s->found = QFileInfo(path).absoluteFilePath();
            // A value other than 0 ends the walk, so the first matching module wins.
            return 1;
        },
        &search);
    return search.found;
}

void DelayMs(int ms)
{
    // The condition never holds, so the full time passes.
    waitProcessing(ms, [] { return false; });
}

void WaitForFileAccess(int ms, const QString &fileName)
{
    waitProcessing(ms, [&fileName] {
        QFile file(fileName);
        // Existence is tested first because opening for reading and writing would create a missing
        // file. Each try closes the file again when it goes out of scope. The caller is not told
        // whether access was gained or the time ran out.
        return file.exists() && file.open(QIODevice::ReadWrite);
    });
}

// --- Small services --------------------------------------------------------------------------------------------------

bool SetPropOrd(QObject *instance, const QString &propName, const QVariant &value)
{
    if (!instance)
        return false;
    bool ok = false;
    // Numeric texts and truth values convert ("12" gives 12, true gives 1); a text such as "True"
    // does not and is refused.
    const int ordinal = value.toInt(&ok);
    if (!ok)
        return false;
    const Alias alias = aliasOf(instance, propName);
    if (alias == Alias::Tag) {
        instance->setProperty(TagProperty, ordinal);
        return true;
    }
    // The alias has to come before the property table: Qt's own width and height are read-only
    // there, and Left and Top are not in it.
    if (alias != Alias::None)
        return setAlias(asWidget(instance), alias, ordinal);
    QMetaProperty property;
    if (!metaPropertyByName(instance, propName, property) || !property.isWritable() || !isOrdinal(property))
        return false;
    // Every number but 0 is written as true.
    if (property.metaType().id() == QMetaType::Bool)
        return property.write(instance, ordinal != 0);
    return property.write(instance, ordinal);
}

QVariant GetPropVariant(QObject *instance, const QString &propName, const QVariant &defaultValue)
{
    if (!instance)
        return defaultValue;
    const Alias alias = aliasOf(instance, propName);
    // A Tag that was never set reads as 0, not as the default value.
    if (alias == Alias::Tag)
        return instance->property(TagProperty).toInt();
    if (alias != Alias::None)
        return getAlias(asWidget(instance), alias);
    QMetaProperty property;
    if (!metaPropertyByName(instance, propName, property) || !property.isReadable())
        return defaultValue;
    const QVariant value = property.read(instance);
    const QMetaType type = property.metaType();
    if (type.id() == QMetaType::Bool)
        return value.toBool();
    if (property.isEnumType())
        return QString::number(value.toInt()).startsWith(u'1');
    if (isIntegerType(type))
        return value.toLongLong();
    if (type.id() == QMetaType::Double || type.id() == QMetaType::Float)
        return value.toDouble();
    if (type.id() == QMetaType::QVariant)
        return value;
    // An object reference is handed out as its address in a number, 0 for none.
    if (type.flags() & QMetaType::PointerToQObject)
        return qlonglong(quintptr(value.value<QObject *>()));
    // A property of another type, a text for example, gives the default although it was found.
    return defaultValue;
}

QString NewGuidStr()
{
    // Id128 writes 32 hexadecimal digits without braces or hyphens.
    return strUpperAZ(QUuid::createUuid().toString(QUuid::Id128));
}

QString IniTextUnescape(const QString &text)
{
    QStringList lines = strTextToLines(text);
    // One line that reads as a section heading, with or without leading dots, marks the whole text
    // as escaped. Without such a line the text keeps its leading dots and blanks.
    const bool escaped = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        const QString section = strTrimLeftStr(line, QStringLiteral("."));
        return section.startsWith(u'[') && section.endsWith(u']');
    });
    if (escaped) {
        for (QString &line : lines) {
            // Just one character goes: ".[Main]" becomes "[Main]", and "..x" keeps its second dot.
            if (line.startsWith(u'.') || line.startsWith(u' '))
                line.remove(0, 1);
        }
    }
    return strLinesToText(lines);
}
