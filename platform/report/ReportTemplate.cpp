/*
 * Reads a report template from XML into page size, margins, parameters and a tree of bands. Wrong
 * content is raised as an error on the stream reader itself, so it takes the same path as broken
 * XML: the reader yields no further elements, the reading loops run out, and parseReportTemplate
 * returns the message with its line. The helpers can therefore go on with default values after an
 * error, as the result is then dropped.
 */
#include "platform/report/ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// A number attribute in millimetres (or points for a font size); absent gives Default.
double number(const QXmlStreamAttributes &Attributes, const QString &Name, double Default, QXmlStreamReader &Xml)
{
    const QStringView text = Attributes.value(Name);
    // An attribute that is present but empty counts as absent.
    if (text.isEmpty())
        return Default;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !qIsFinite(value) || value < 0)
        Xml.raiseError(QStringLiteral("Ungültiger Wert für %1: %2").arg(Name, text.toString()));
    return ok && qIsFinite(value) && value >= 0 ? value : Default;
}

// A page needs an extent, or nothing can be laid out or scaled on it.
double pageExtent(const QXmlStreamAttributes &Attributes, const QString &Name, double Default, QXmlStreamReader &Xml)
{
    const double value = number(Attributes, Name, Default, Xml);
    // number lets 0 pass, which is refused here. After an error of its own it has returned
    // Default, which is above 0 for both callers, so no second error follows.
    if (value > 0)
        return value;
    Xml.raiseError(QStringLiteral("Ungültiger Wert für %1: %2").arg(Name, Attributes.value(Name).toString()));
    return Default;
}

Qt::Alignment alignment(QStringView Text)
{
    if (Text == u"right")
        return Qt::AlignRight | Qt::AlignVCenter;
    if (Text == u"center")
        return Qt::AlignHCenter | Qt::AlignVCenter;
    // An unknown or absent alignment falls back to left without an error, unlike an unknown band
    // type.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

std::optional<ReportBand::Kind> bandKind(QStringView Text)
{
    static const QHash<QString, ReportBand::Kind> kinds { { QStringLiteral("title"), ReportBand::Kind::Title },
        { QStringLiteral("header"), ReportBand::Kind::PageHeader },
        { QStringLiteral("detail"), ReportBand::Kind::Detail },
        { QStringLiteral("summary"), ReportBand::Kind::Summary },
        { QStringLiteral("footer"), ReportBand::Kind::PageFooter } };
    const auto found = kinds.constFind(Text.toString());
    return found == kinds.constEnd() ? std::nullopt : std::optional(*found);
}

ReportElement readElement(QXmlStreamReader &Xml)
{
    // Taken before the reader moves on, since the attributes belong to the start tag. Both
    // branches must leave the reader at the element's end tag, or readBand would take that end for
    // the end of the band.
    const QXmlStreamAttributes a = Xml.attributes();
    ReportElement element;
    if (Xml.name() == u"line") {
        element.kind = ReportElement::Kind::Line;
        // The corners are the line's two ends, not sorted: x1 of 50 and x2 of 10 give a width of
        // -40. Painting from topLeft to bottomRight thus keeps the slope of a rising line.
        element.rect = QRectF(QPointF(number(a, QStringLiteral("x1"), 0, Xml), number(a, QStringLiteral("y1"), 0, Xml)),
            QPointF(number(a, QStringLiteral("x2"), 0, Xml), number(a, QStringLiteral("y2"), 0, Xml)));
        Xml.skipCurrentElement();
        return element;
    }
    element.rect = QRectF(number(a, QStringLiteral("left"), 0, Xml), number(a, QStringLiteral("top"), 0, Xml),
        number(a, QStringLiteral("width"), 0, Xml), number(a, QStringLiteral("height"), 5, Xml));
    element.fontSize = number(a, QStringLiteral("size"), 10, Xml);
    element.bold = a.value(QStringLiteral("bold")) == u"true";
    element.alignment = alignment(a.value(QStringLiteral("align")));
    // Reads up to the end tag and raises an error if the text contains an element.
    element.text = Xml.readElementText();
    return element;
}

// The band's own attributes; its elements and inner bands follow.
ReportBand bandStart(QXmlStreamReader &Xml, bool Nested)
{
    const QXmlStreamAttributes a = Xml.attributes();
    ReportBand band;
    const auto kind = bandKind(a.value(QStringLiteral("type")));
    // Only detail bands may be nested; the other kinds are placed from the template's top level.
    if (!kind || (Nested && *kind != ReportBand::Kind::Detail))
        Xml.raiseError(QStringLiteral("Unbekannte Bandart: %1").arg(a.value(QStringLiteral("type"))));
    band.kind = kind.value_or(ReportBand::Kind::Detail);
    band.height = number(a, QStringLiteral("height"), 0, Xml);
    band.pipeline = a.value(QStringLiteral("pipeline")).toString();
    return band;
}

// A top-level band with the bands nested in it. The open bands are kept in a list, not on the call stack, so that
// a template of any depth is read.
ReportBand readBand(QXmlStreamReader &Xml)
{
    // For band A holding band B the list grows from A to A, B. At B's end tag B moves into A's
    // children, and at A's end tag the list is empty and A is returned.
    QList<ReportBand> open { bandStart(Xml, false) };
    for (;;) {
        if (Xml.readNextStartElement()) {
            if (Xml.name() == u"band")
                open.append(bandStart(Xml, true));
            else if (Xml.name() == u"text" || Xml.name() == u"line")
                open.last().elements << readElement(Xml);
            else
                Xml.raiseError(QStringLiteral("Unbekanntes Element: %1").arg(Xml.name()));
            continue;
        }
        // The innermost open band ended (or the reader failed, which ends every open band).
        ReportBand done = open.takeLast();
        if (open.isEmpty())
            return done;
        open.last().children.append(std::move(done));
    }
}

ReportParameter readParameter(QXmlStreamReader &Xml, const QList<ReportParameter> &Before)
{
    // The whole name must consist of the word characters that the layout's placeholders accept; a
    // name with a hyphen could not be filled in.
    static const QRegularExpression word(QRegularExpression::anchoredPattern(QStringLiteral(R"(\w+)")));
    const QXmlStreamAttributes a = Xml.attributes();
    ReportParameter parameter;
    parameter.name = a.value(QStringLiteral("name")).toString();
    // Only an absent prompt is replaced by the name; an empty one stays empty.
    parameter.prompt
        = a.hasAttribute(QStringLiteral("prompt")) ? a.value(QStringLiteral("prompt")).toString() : parameter.name;
    parameter.defaultValue = a.value(QStringLiteral("default")).toString();
    parameter.search = a.value(QStringLiteral("search")) == u"true";
    if (!word.match(parameter.name).hasMatch())
        Xml.raiseError(QStringLiteral("Ungültiger Parametername: %1").arg(parameter.name));
    else if (std::any_of(Before.cbegin(), Before.cend(), [&parameter](const ReportParameter &Other) {
                 // ReportValues ignores case, so "Von" and "von" would share one value.
                 return Other.name.compare(parameter.name, Qt::CaseInsensitive) == 0;
             }))
        Xml.raiseError(QStringLiteral("Doppelter Parameter: %1").arg(parameter.name));
    // Moves on to the end tag, which the loop in readReport would otherwise take for the end of
    // the report.
    Xml.skipCurrentElement();
    return parameter;
}

void readReport(QXmlStreamReader &Xml, ReportTemplate &Template)
{
    const QXmlStreamAttributes a = Xml.attributes();
    Template.pageSize = QSizeF(
        pageExtent(a, QStringLiteral("page-width"), 210, Xml), pageExtent(a, QStringLiteral("page-height"), 297, Xml));
    // The margins' defaults are the values a new template already holds.
    Template.marginLeft = number(a, QStringLiteral("margin-left"), Template.marginLeft, Xml);
    Template.marginTop = number(a, QStringLiteral("margin-top"), Template.marginTop, Xml);
    Template.marginRight = number(a, QStringLiteral("margin-right"), Template.marginRight, Xml);
    Template.marginBottom = number(a, QStringLiteral("margin-bottom"), Template.marginBottom, Xml);
    while (Xml.readNextStartElement()) {
        if (Xml.name() == u"band")
            Template.bands << readBand(Xml);
        else if (Xml.name() == u"parameter")
            Template.parameters << readParameter(Xml, Template.parameters);
        else
            Xml.raiseError(QStringLiteral("Unbekanntes Element: %1").arg(Xml.name()));
    }
}

} // namespace

// Inner bands are freed from the inside out: a deep template is freed without a call per level.
ReportBand::~ReportBand()
{
    // A band's inner bands move to pending before the band itself goes, so its destructor has no
    // levels left to descend. With A holding B and B holding C, B is taken first and then C.
    QList<ReportBand> pending = std::move(children);
    while (!pending.isEmpty()) {
        ReportBand last = pending.takeLast();
        pending.append(std::move(last.children));
    }
}

const ReportBand *ReportTemplate::band(ReportBand::Kind Kind) const
{
    // Searches the top level only and returns the first match, so of several page headers the
    // first one counts. The pointer is valid as long as the list of bands is unchanged.
    for (const ReportBand &b : bands)
        if (b.kind == Kind)
            return &b;
    return nullptr;
}

std::optional<ReportTemplate> parseReportTemplate(const QByteArray &Xml, QString &Error)
{
    QXmlStreamReader reader(Xml);
    ReportTemplate result;
    if (reader.readNextStartElement()) {
        if (reader.name() == u"report")
            readReport(reader, result);
        else
            reader.raiseError(QStringLiteral("Kein Berichtsentwurf: <%1>").arg(reader.name()));
    }
    // Asked only when there is no error yet, so that an earlier and more exact message is not
    // replaced.
    if (!reader.hasError() && result.bands.isEmpty())
        reader.raiseError(QStringLiteral("Der Berichtsentwurf enthält keine Bänder."));
    // A partly read template is dropped. Error is written on failure only and keeps its old text
    // on success.
    if (reader.hasError()) {
        Error = QStringLiteral("%1 (Zeile %2)").arg(reader.errorString(), QString::number(reader.lineNumber()));
        return std::nullopt;
    }
    return result;
}

std::optional<ReportTemplate> loadReportTemplate(const QString &FileName, QString &Error)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = file.errorString();
        return std::nullopt;
    }
    return parseReportTemplate(file.readAll(), Error);
}
