/*
 * Writes the state of a dialog's dynamic controls to an XML text and sets it again from such a
 * text. A stored control becomes an element named after it, with its class as an attribute and its
 * state, position and value as child elements. Reading looks for each element among the controls
 * already in the list: it creates none and passes over an element whose name or class does not
 * fit.
 */
#include "lib/filters/PropertyStorerXML.h"

#include "lib/filters/ovkDynamicControls.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString RootName = QStringLiteral("dynamiccontrols_property_store");

// Only writing asks this; reading takes any control whose name and class fit an element.
bool isStored(const TDynamicControl *control)
{
    static const QStringList kinds { QStringLiteral("TDynamicEdit"), QStringLiteral("TDynamicRadioButton"),
        QStringLiteral("TDynamicCheckBox"), QStringLiteral("TDynamicDateEditFrame"), QStringLiteral("TDynamicMaskEdit"),
        QStringLiteral("TDynamicSpinEdit"), QStringLiteral("TDynamicMatchEdit"),
        QStringLiteral("TDynamicCompareEditFrame") };
    return kinds.contains(control->className());
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Line breaks become blanks: the store keeps one line per value.
QString oneLine(const QVariant &value)
{
    QString text = value.isNull() ? QString() : value.toString();
    // The pair goes first, or a Windows line break would leave two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

bool storedBool(const QHash<QString, QString> &elements, const char *name)
{
    bool ok = false;
    const bool value = dynTextToBool(elements.value(QLatin1String(name)), ok);
    // A text that dynTextToBool does not accept counts as false, which switches the control off or
    // hides it.
    return ok && value;
}

int storedInt(const QHash<QString, QString> &elements, const char *name)
{
    // A missing or non-numeric element gives 0, as toInt does on failure, so an element without a
    // width sets the width to 0.
    return elements.value(QLatin1String(name)).trimmed().toInt();
}

void restore(TDynamicControl &control, const QHash<QString, QString> &elements)
{
    // Events stay off while the parts are set one by one, so no handler sees a half-restored
    // control; the one callHandler at the end reports the finished state.
    control.ListenToEvents = false;
    control.setEnabled(storedBool(elements, "enabled"));
    control.setVisible(storedBool(elements, "visible"));
    control.setGeometry(storedInt(elements, "left"), storedInt(elements, "top"), storedInt(elements, "width"),
        storedInt(elements, "height"));
    // A password edit is written without this element, so it keeps its present content instead of
    // being emptied.
    if (elements.contains(QStringLiteral("value")))
        control.setProperty(QStringLiteral("value"), elements.value(QStringLiteral("value")));
    if (control.className() == u"TDynamicCompareEditFrame")
        control.setProperty(QStringLiteral("compareoperator"), elements.value(QStringLiteral("compareoperator")));
    if (control.className() == u"TDynamicMatchEdit") {
        // A match edit stored with a value counts as matched again; without one only its typed
        // text comes back.
        if (!elements.value(QStringLiteral("value")).isEmpty())
            control.setProperty(QStringLiteral("matchok"), true);
        else
            control.setProperty(QStringLiteral("text"), elements.value(QStringLiteral("text")));
    }
    control.ListenToEvents = true;
    control.callHandler();
}

} // namespace

TPropertyStorerXML::TPropertyStorerXML(TDynamicControlList *dynctrllist)
    : FDynCtrlList(dynctrllist)
{
}

QString TPropertyStorerXML::XMLPropertyStore() const
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement(RootName);
    for (int i = 0; i < FDynCtrlList->count(); ++i) {
        const TDynamicControl *control = FDynCtrlList->at(i);
        if (!isStored(control))
            continue;
        // The control's name serves as the element name, so it has to be a valid XML name for the
        // text to be read back.
        xml.writeStartElement(control->ControlName());
        xml.writeAttribute(QStringLiteral("classname"), control->className());
        xml.writeTextElement(QStringLiteral("enabled"), boolText(control->Enabled()));
        xml.writeTextElement(QStringLiteral("visible"), boolText(control->Visible()));
        for (const char *name : { "top", "left", "height", "width" })
            xml.writeTextElement(QLatin1String(name), oneLine(control->getProperty(QLatin1String(name))));
        const auto *edit = dynamic_cast<const TDynamicEdit *>(control);
        // A password stays out of the store.
        if (!edit || !edit->isPassword())
            xml.writeTextElement(QStringLiteral("value"), oneLine(control->getProperty(QStringLiteral("value"))));
        if (control->className() == u"TDynamicCompareEditFrame")
            xml.writeTextElement(
                QStringLiteral("compareoperator"), oneLine(control->getProperty(QStringLiteral("compareoperator"))));
        if (control->className() == u"TDynamicMatchEdit")
            xml.writeTextElement(QStringLiteral("text"), oneLine(control->getProperty(QStringLiteral("text"))));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

void TPropertyStorerXML::setXMLPropertyStore(const QString &Value)
{
    if (Value.trimmed().isEmpty())
        return;
    QXmlStreamReader xml(Value);
    // A text with another root element leaves the controls as they are; the root's letter case
    // does not matter.
    if (!xml.readNextStartElement() || xml.name().compare(RootName, Qt::CaseInsensitive) != 0)
        return;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        const QString className = xml.attributes().value(QStringLiteral("classname")).toString();
        QHash<QString, QString> elements;
        while (xml.readNextStartElement()) {
            // Lowered because restore asks for its elements by lower-case names.
            const QString key = xml.name().toString().toLower();
            // Takes in the text of nested elements and moves past the end tag, so the loop meets
            // direct children only.
            elements.insert(key, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
        // A malformed text ends the reading before the current control is touched; controls
        // restored earlier keep their new state.
        if (xml.hasError())
            return;
        // The first control of exactly this name is taken; if its class differs, no later one of
        // the same name is tried.
        TDynamicControl *control = nullptr;
        for (int i = 0; i < FDynCtrlList->count() && !control; ++i)
            if (FDynCtrlList->at(i)->ControlName() == name)
                control = FDynCtrlList->at(i);
        if (control && control->className() == className)
            restore(*control, elements);
    }
}
