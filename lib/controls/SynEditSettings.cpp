/*
 * Turns the settings XML into plain values in two steps: parse builds a tree of elements, then one
 * reader per section picks children out of it by name and converts their text. A child that is
 * absent keeps the default its struct declares, while one that is present must convert, otherwise
 * the exception ends the whole reading and no partial settings are returned. Elements with unknown
 * names are passed over without notice. The tree belongs to readSynEditSettings, so the raw
 * Element pointers handed between the readers are valid only during that call.
 */
#include "lib/controls/SynEditSettings.h"

#include "lib/foundation/qzvStrings.h"

#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// The file as a tree; names are compared without case.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    // Collects the character data directly inside this element; text before and after a nested
    // element is joined here.
    QString text;
    // Each element owns its children through pointers, so an Element keeps its address when the
    // vector grows or the owner is moved.
    std::vector<std::unique_ptr<Element>> children;

    // The first match in document order wins; later elements of the same name are ignored by
    // callers that expect a single one.
    const Element *child(QStringView childName) const
    {
        for (const auto &c : children)
            if (c->name.compare(childName, Qt::CaseInsensitive) == 0)
                return c.get();
        return nullptr;
    }
    // For elements that may repeat: the matches come in document order, and the list is empty when
    // there are none.
    QList<const Element *> all(QStringView childName) const
    {
        QList<const Element *> found;
        for (const auto &c : children)
            if (c->name.compare(childName, Qt::CaseInsensitive) == 0)
                found << c.get();
        return found;
    }
    // A missing attribute gives a null string, so isEmpty does not tell it from one written with
    // an empty value.
    QString attribute(QStringView attributeName) const
    {
        for (const QXmlStreamAttribute &a : attributes)
            if (a.name().compare(attributeName, Qt::CaseInsensitive) == 0)
                return a.value().toString();
        return QString();
    }
    QString value() const { return text.trimmed(); }
};

// Builds the tree without recursion. The stack named open holds the path from the root to the
// current element: its last entry receives text and new children, and an end tag removes it.
std::unique_ptr<Element> parse(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<Element> root;
    std::vector<Element *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto element = std::make_unique<Element>();
            element->name = reader.name().toString();
            element->attributes = reader.attributes();
            // The address is taken before the move below, which leaves element empty; the stack
            // needs it afterwards.
            Element *raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->children.push_back(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text is appended, not assigned, because the reader can deliver it in pieces, for
            // example around a nested element.
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // atEnd is also true after an error, so the loop ends on broken XML as well; the half-built
    // tree is dropped by the throw.
    if (reader.hasError() || !root)
        throw EOvkSynEditWrapperException(QStringLiteral("Die Einstellungsdatei ist kein gültiges XML (Zeile %1): %2")
                                              .arg(reader.lineNumber())
                                              .arg(reader.errorString()));
    return root;
}

// The detour over 64 bits lets a value outside the int range raise instead of wrapping: 3000000000
// lies above INT_MAX (2147483647) and is refused.
int toInt(const QString &text)
{
    qint64 value = 0;
    if (!germanTextToInt64(text, value) || value < INT_MIN || value > INT_MAX)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return int(value);
}

// Accepts the two words in any case, and otherwise a number, where 0 is false and every other
// value, such as -1 or 2, is true.
bool toBool(const QString &text)
{
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    qint64 value = 0;
    if (!germanTextToInt64(text, value))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger boolescher Wert").arg(text));
    return value != 0;
}

TColor toColor(const QString &text)
{
    TColor color = clNone;
    if (!identToColor(text, color))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return color;
}

// The child's value read by Convert into Target; a missing child leaves the target as it is.
template <typename T, typename Convert> void read(const Element *parent, QStringView name, T &target, Convert convert)
{
    // A null parent counts like a missing child, so callers can pass an absent section straight
    // on. An element that is present but empty is still converted, from an empty string.
    if (const Element *e = parent ? parent->child(name) : nullptr)
        target = convert(e->value());
}

// With a null font every read is skipped and the declared defaults come back: Arial, 14, black, no
// styles.
TSynFontSetting readFont(const Element *font)
{
    TSynFontSetting f;
    read(font, u"Name", f.Name, [](const QString &s) { return s; });
    read(font, u"Color", f.Color, toColor);
    read(font, u"Size", f.Size, toInt);
    read(font, u"Bold", f.Bold, toBool);
    read(font, u"Italic", f.Italic, toBool);
    read(font, u"Underline", f.Underline, toBool);
    read(font, u"Strikeout", f.Strikeout, toBool);
    return f;
}

// Reads the single editor section. The sub-sections colors, rightEdge and gutter may each be
// absent, and their fields then keep the defaults.
TSynEditorSettings readEditor(const Element &editor)
{
    TSynEditorSettings s;
    const Element *colors = editor.child(u"colors");
    read(colors, u"background", s.Background, toColor);
    read(colors, u"activeLine", s.ActiveLine, toColor);
    // Calling child needs a real element, so the null test stands here, whereas read makes its
    // own.
    const Element *selected = colors ? colors->child(u"selected") : nullptr;
    read(selected, u"foreground", s.SelectedForeground, toColor);
    read(selected, u"background", s.SelectedBackground, toColor);
    s.Font = readFont(editor.child(u"font"));
    read(&editor, u"extraLineSpacing", s.ExtraLineSpacing, toInt);
    read(&editor, u"wantTabs", s.WantTabs, toBool);
    read(&editor, u"hideSelection", s.HideSelection, toBool);
    read(&editor, u"maxScrollWidth", s.MaxScrollWidth, toInt);
    read(&editor, u"maxUndo", s.MaxUndo, toInt);
    read(&editor, u"tabWidth", s.TabWidth, toInt);
    const Element *edge = editor.child(u"rightEdge");
    read(edge, u"position", s.RightEdgePosition, toInt);
    read(edge, u"color", s.RightEdgeColor, toColor);
    const Element *gutter = editor.child(u"gutter");
    read(gutter, u"visible", s.GutterVisible, toBool);
    read(gutter, u"color", s.GutterColor, toColor);
    read(gutter, u"borderColor", s.GutterBorderColor, toColor);
    s.GutterFont = readFont(gutter ? gutter->child(u"font") : nullptr);
    read(gutter, u"showLineNumbers", s.GutterShowLineNumbers, toBool);
    read(gutter, u"digitCount", s.GutterDigitCount, toInt);
    read(gutter, u"leftOffset", s.GutterLeftOffset, toInt);
    read(gutter, u"rightOffset", s.GutterRightOffset, toInt);
    // Options are repeated elements; they are kept trimmed, in file order and with duplicates, and
    // are not checked against known names.
    for (const Element *option : editor.all(u"option"))
        s.Options << option->value();
    return s;
}

// Appends to one flat list shared by all highlighters, so each entry carries the class of its
// highlighter. A highlighter without attribute elements leaves no trace in the list.
void readHighlighter(const Element &highlighter, QList<TSynAttributeSetting> &attributes)
{
    for (const Element *attribute : highlighter.all(u"attribute")) {
        TSynAttributeSetting a;
        a.HighlighterClass = highlighter.attribute(u"class");
        a.Name = attribute->attribute(u"name");
        read(attribute, u"background", a.Background, toColor);
        read(attribute, u"foreground", a.Foreground, toColor);
        for (const Element *style : attribute->all(u"style")) {
            const QString v = style->value();
            // The flags are combined with or, so several style elements add up: fsBold followed by
            // fsItalic sets both. An unknown style name changes none of them.
            a.Bold |= v.compare(u"fsBold", Qt::CaseInsensitive) == 0;
            a.Italic |= v.compare(u"fsItalic", Qt::CaseInsensitive) == 0;
            a.Underline |= v.compare(u"fsUnderline", Qt::CaseInsensitive) == 0;
            a.StrikeOut |= v.compare(u"fsStrikeOut", Qt::CaseInsensitive) == 0;
        }
        attributes << a;
    }
}

TovkCodeProposalLanguage readLanguage(const Element &proposal)
{
    TovkCodeProposalLanguage language;
    language.LanguageName = proposal.attribute(u"language");
    language.ParamStart = proposal.attribute(u"paramStartChar");
    language.ParamEnd = proposal.attribute(u"paramEndChar");
    language.ParamSeperator = proposal.attribute(u"paramSeperator");
    for (const Element *item : proposal.all(u"item")) {
        const Element *code = item->child(u"code");
        const Element *parameters = item->child(u"parameters");
        // Both lists grow by one entry per item, with an empty string for a missing child, so that
        // the same index in CodeList and ParamsList belongs to the same item.
        language.CodeList << (code ? code->value() : QString());
        language.ParamsList << (parameters ? parameters->value() : QString());
    }
    return language;
}

} // namespace

// The setting's Color has no place in a QFont and must be applied separately.
QFont TSynFontSetting::toQFont() const
{
    QFont font(Name);
    // Qt requires a point size above zero, so a size of 0 or -3 from the file becomes 1.
    font.setPointSize(Size > 0 ? Size : 1);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(Strikeout);
    return font;
}

TSynEditSettings readSynEditSettings(const QByteArray &xml)
{
    const std::unique_ptr<Element> root = parse(xml);
    TSynEditSettings settings;
    if (const Element *editor = root->child(u"editor")) {
        // Tells a file without an editor section, whose Editor holds only defaults, from one that
        // has the section.
        settings.HasEditor = true;
        settings.Editor = readEditor(*editor);
    }
    for (const Element *highlighter : root->all(u"highlighter"))
        readHighlighter(*highlighter, settings.Attributes);
    for (const Element *proposal : root->all(u"codeProposal"))
        settings.Languages << readLanguage(*proposal);
    return settings;
}
