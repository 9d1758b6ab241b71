/*
 * Turns the cells of one filter row into a single condition text. filterRowCondition passes each
 * non-blank cell to the number, date or text reader that fits the master field's type, and each
 * reader appends its part to the shared FilterRowCondition. A cell that cannot be read goes
 * through markInvalid, which drops the parts gathered so far and ends the loop.
 * BuildNumberCondition offers the plain number reading for a single field outside a row.
 */
#include "lib/grid/FilterRowWhere.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FilterExpression.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace {

// The range half-width around a float value; the filter language reads the bounds with ".".
constexpr double FLOAT_EPSILON = 0.000001;
// Has to be as fine as FLOAT_EPSILON: with five decimals both bounds around 1.5 would be written
// as 1.50000, and the open range would match nothing.
constexpr int FLOAT_DECIMALS = 6;
constexpr qsizetype SECOND_PATTERN_MAX = 255;
const QString DAY_FORMAT = QStringLiteral("dd.MM.yyyy");
// QDate's formatting copies the zeros and colons as they stand, so the date is written with
// midnight as its time.
const QString YEAR_FORMAT = QStringLiteral("dd.MM.yyyy 00:00:00");

QString numberFormatInformation()
{
    return QStringLiteral("Falsches Zahlenformat:") + CRLF + QStringLiteral(">=9999") + CRLF + QStringLiteral("<=9999")
        + CRLF + QStringLiteral(">9999") + CRLF + QStringLiteral("<9999") + CRLF + QStringLiteral("9999");
}

QString dateFormatInformation()
{
    return QStringLiteral("Falsches Datumsformat:") + CRLF + QStringLiteral("99.99.9999") + CRLF
        + QStringLiteral(".99.9999") + CRLF + QStringLiteral(".9999");
}

QString dateConversionInformation(const QString &Text)
{
    return QStringLiteral("Die Eingabe kann nicht in ein Datum umgewandelt werden: ") + Text;
}

QString withoutBlanks(const QString &Text)
{
    QString result;
    for (const QChar c : Text)
        if (!c.isSpace())
            result += c;
    return result;
}

void appendCondition(QString &Where, const QString &Condition)
{
    if (!Where.isEmpty())
        Where += QStringLiteral(" AND ");
    Where += Condition;
}

// The number as the filter language reads it ("1,5" and "1.5" both give "1.5"); nothing for any other text.
std::optional<QString> plainNumber(const QString &Text)
{
    // Expects a text without blanks. One separator at most, and it is the decimal one: ",5" and
    // "-3" pass, "1.000" is one and not a thousand, "5." and "1.000,5" fail.
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d+))?$"));
    const QRegularExpressionMatch match = number.match(Text);
    // The pattern also matches an empty text and a lone sign, so at least one digit is asked for
    // here.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    QString result = match.captured(1) == u'-' ? QStringLiteral("-") : QString();
    result += match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2);
    if (!match.captured(3).isEmpty())
        result += u'.' + match.captured(3);
    return result;
}

bool numberCondition(const QString &FieldName, TFieldType Type, const QString &Text, QString &Condition)
{
    const std::optional<QString> number = plainNumber(Text);
    if (!number)
        return false;
    bool ok = false;
    // Decimals or a value beyond 64 bits make toLongLong fail, and the text falls through to the
    // range: "1,5" on an integer field F gives ( F > 1.499999 AND F < 1.500001 ).
    if (isIntegerType(Type)) {
        const qlonglong value = number->toLongLong(&ok);
        if (ok) {
            Condition = FieldName + QStringLiteral(" = ") + QString::number(value);
            return true;
        }
    }
    const double value = QLocale::c().toDouble(*number, &ok);
    if (!ok)
        return false;
    // This form of arg fills all markers in one pass, so a "%2" inside the field name would not be
    // replaced.
    Condition = QStringLiteral("( %1 > %2 AND %1 < %3 )")
                    .arg(FieldName, QString::number(value - FLOAT_EPSILON, 'f', FLOAT_DECIMALS),
                        QString::number(value + FLOAT_EPSILON, 'f', FLOAT_DECIMALS));
    return true;
}

// A cell that cannot be read ends the row: it gives no filter.
void markInvalid(FilterRowCondition &Result, const QString &FieldName, const QString &Information)
{
    // The filled InvalidField is what makes isValid false; filterRowCondition then reads no
    // further cell.
    Result.InvalidField = FieldName;
    Result.Information = Information;
    Result.Where.clear();
}

void addCheckBoxCondition(FilterRowCondition &Result, const QString &FieldName, const QString &Text)
{
    // Only a compared 0 or 1 is copied into the condition. Other text raises a warning and adds
    // nothing, but the row stays valid and its other cells still filter.
    if (Text == u'0' || Text == u'1')
        appendCondition(Result.Where, FieldName + QStringLiteral(" = ") + Text);
    else if (Text != u'2') // grayed: no condition
        IntWarning(QStringLiteral("Falscher Wert fuer Checkspalte : ") + Text);
}

void addNumberCondition(FilterRowCondition &Result, const FilterRowCell &Cell)
{
    // Blanks inside the text go too, so ">= 10" reads like ">=10" and "1 000" like "1000".
    const QString text = withoutBlanks(Cell.Text);
    if (Cell.CheckBox) {
        addCheckBoxCondition(Result, Cell.FieldName, text);
        return;
    }
    QString condition;
    if (numberCondition(Cell.FieldName, Cell.MasterType, text, condition)) {
        appendCondition(Result.Where, condition);
        return;
    }
    // The two-character operators come first: if ">" were tried before ">=", the text ">=10" would
    // leave "=10", which is no number. The first operator that fits decides, and a bad number
    // behind it makes the cell invalid.
    for (const QString &op : { QStringLiteral(">="), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral("<") }) {
        if (!text.startsWith(op))
            continue;
        if (const std::optional<QString> number = plainNumber(text.mid(op.size()))) {
            appendCondition(Result.Where, Cell.FieldName + u' ' + op + u' ' + *number);
            return;
        }
        break;
    }
    markInvalid(Result, Cell.FieldName, numberFormatInformation());
}

// A period in the calendar's last year (9999) runs to its end: the next day, of a five-digit year, is no date the
// data-set filter reads.
bool beyondCalendar(const QDate &Next)
{
    return Next.year() > 9999;
}

// "F >= 'first' and F < 'first of the next period'": a bound "<= last day 00:00:00" would lose the last day's times.
QString periodCondition(const QString &FieldName, const QDate &First, const QDate &Next, const QString &Format)
{
    // The upper bound is the excluded start of the next period: ".02.2024" runs from 01.02.2024 up
    // to, but not including, 01.03.2024, so leap years and month lengths need no care.
    const QString lower = u'(' + FieldName + QStringLiteral(" >= ") + filterQuoted(First.toString(Format));
    if (beyondCalendar(Next))
        return lower + QStringLiteral(" ) ");
    return lower + QStringLiteral(" and ") + FieldName + QStringLiteral(" < ") + filterQuoted(Next.toString(Format))
        + QStringLiteral(" ) ");
}

void addDateCondition(FilterRowCondition &Result, const FilterRowCell &Cell)
{
    static const QRegularExpression day(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    static const QRegularExpression month(QStringLiteral("^\\.(\\d\\d)\\.(\\d\\d\\d\\d)$"));
    static const QRegularExpression year(QStringLiteral("^\\.(\\d\\d\\d\\d)$"));
    const QString text = withoutBlanks(Cell.Text);
    const QString &field = Cell.FieldName;
    if (day.match(text).hasMatch()) {
        // The pattern checks the shape alone; "31.02.2024" fits it and fails here, as no such day
        // exists.
        const QDate date = QDate::fromString(text, DAY_FORMAT);
        if (!date.isValid())
            return markInvalid(Result, field, dateConversionInformation(text));
        // A field with a time part needs the whole day: 05.03.2024 becomes from 05.03.2024 to
        // before 06.03.2024. An equality would find midnight only; it is enough for the other date
        // types.
        if (Cell.MasterType == TFieldType::ftDateTime) {
            const QDate next = date.addDays(1);
            QString range = field + QStringLiteral(" >= ") + filterQuoted(date.toString(DAY_FORMAT));
            if (!beyondCalendar(next))
                range += QStringLiteral(" AND ") + field + QStringLiteral(" < ")
                    + filterQuoted(next.toString(DAY_FORMAT));
            Result.Where = AddWhereCond(Result.Where, range, true);
        } else
            appendCondition(Result.Where, field + QStringLiteral(" = ") + filterQuoted(text));
        return;
    }
    if (const QRegularExpressionMatch m = month.match(text); m.hasMatch()) {
        // Month 00 or 13 gives an invalid date, and so does year 0000, which QDate does not know.
        const QDate first(m.captured(2).toInt(), m.captured(1).toInt(), 1);
        if (!first.isValid())
            return markInvalid(Result, field, dateConversionInformation(text));
        appendCondition(Result.Where, periodCondition(field, first, first.addMonths(1), DAY_FORMAT));
        return;
    }
    if (const QRegularExpressionMatch m = year.match(text); m.hasMatch()) {
        const QDate first(m.captured(1).toInt(), 1, 1);
        if (!first.isValid())
            return markInvalid(Result, field, dateConversionInformation(text));
        appendCondition(Result.Where, periodCondition(field, first, first.addYears(1), YEAR_FORMAT));
        return;
    }
    markInvalid(Result, field, dateFormatInformation());
}

// The words of a text cell: split at blanks, double quotes hold words together.
QStringList cellWords(const QString &Text)
{
    // The quotes themselves are dropped: rot "hell blau" gives the words rot and hell blau. An
    // unclosed quote holds everything up to the end together, and an empty pair gives no word.
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : Text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c.isSpace()) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// "?" matches one character, each run of "#", "%" and "*" any number.
QString likePattern(const QString &Word)
{
    // inRun remembers that the last character was a run character, so "a**b?" becomes "a%b_" with
    // a single "%".
    QString pattern;
    bool inRun = false;
    for (const QChar c : Word) {
        const bool runChar = c == u'#' || c == u'%' || c == u'*';
        if (runChar && !inRun)
            pattern += u'%';
        else if (!runChar)
            pattern += c == u'?' ? QChar(u'_') : c;
        inRun = runChar;
    }
    return pattern;
}

bool startsWithWildcard(const QString &Pattern)
{
    return Pattern.startsWith(u'%') || Pattern.startsWith(u'_');
}

void addTextCondition(FilterRowCondition &Result, const FilterRowCell &Cell)
{
    const QString &field = Cell.FieldName;
    // This reading applies to the cell as a whole, in any letter case; next to other words
    // "(LEER)" is searched like ordinary text. Both the empty text and NULL count as empty.
    if (Cell.Text.trimmed().compare(QStringLiteral("(LEER)"), Qt::CaseInsensitive) == 0) {
        appendCondition(
            Result.Where, u'(' + field + QStringLiteral(" = '' OR ") + field + QStringLiteral(" IS NULL ) "));
        return;
    }
    const QStringList words = cellWords(Cell.Text);
    for (QString word : words) {
        // A leading "+" is only a mark and is removed; a lone "+" has nothing behind it and is
        // searched as a character.
        if (word.size() >= 2 && word.startsWith(u'+'))
            word.remove(0, 1);
        const bool negated = word.startsWith(u'-');
        if (negated)
            word.remove(0, 1);
        QString pattern = likePattern(word);
        // Several words may each stand anywhere in the text: "rot blau" asks for "%rot%" and
        // "%blau%". The single word "rot" becomes "rot%" and matches only from the start.
        if (words.size() > 1 && !startsWithWildcard(pattern))
            pattern.prepend(u'%');
        QString extra;
        // A single word with a leading wildcard also matches without that first character: "?rot"
        // gives "_rot%" OR "rot%", so texts starting with "rot" are found as well. The second
        // pattern takes at most 255 characters before its closing "%".
        if (words.size() == 1 && startsWithWildcard(pattern))
            extra = QStringLiteral(" OR ") + field + QStringLiteral(" like ")
                + filterQuoted(pattern.mid(1, SECOND_PATTERN_MAX) + u'%') + u' ';
        // The "not" stands before the bracket, so it covers the OR alternative too.
        Result.Where += (Result.Where.isEmpty() ? QString() : QStringLiteral(" AND "))
            + (negated ? QStringLiteral(" not") : QString()) + u'(' + field + QStringLiteral(" like ")
            + filterQuoted(pattern + u'%') + u' ' + extra + QStringLiteral(" )");
    }
}

} // namespace

bool BuildNumberCondition(const TField *Field, const QString &Text, QString &Condition)
{
    // Takes plain numbers only: a text with an operator, such as ">=5", gives false, as does a
    // null Field. Condition is written only on success.
    return Field && numberCondition(Field->FieldName(), Field->DataType(), withoutBlanks(Text), Condition);
}

FilterRowCondition filterRowCondition(const QList<FilterRowCell> &Cells)
{
    FilterRowCondition result;
    for (const FilterRowCell &cell : Cells) {
        if (cell.Text.trimmed().isEmpty())
            continue;
        // Noted before the cell is read, so a cell that turns out unreadable is the last entry in
        // both lists.
        result.SuchFelder << cell.FieldName;
        result.SuchTexte << cell.Text;
        if (isNumericType(cell.MasterType))
            addNumberCondition(result, cell);
        else if (isDateTimeType(cell.MasterType))
            addDateCondition(result, cell);
        else
            addTextCondition(result, cell);
        if (!result.isValid())
            break;
    }
    // A valid result can still have an empty Where, when every cell is blank or the only filled
    // ones are grayed check boxes.
    return result;
}
