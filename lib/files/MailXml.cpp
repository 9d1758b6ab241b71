/*
 * Streams a mail template through a reader and a writer at once, token by token, putting the
 * mail's values in on the way. fillMailXml tracks the nesting depth to find its places: the texts
 * are direct children of the root, the attachment's path sits one level deeper. copyStartElement
 * and copyToken carry the rest over. copyMail2XML adds the file handling: it reads the template,
 * saves the result under a temporary name and, on failure, removes that file, reports and, if
 * there is an error text, raises it.
 */
#include "lib/files/MailXml.h"

#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/WholeFileSave.h"
#include "platform/win/winTempFiles.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool sameName(QStringView name, const char *wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// The value that replaces the text of a child of the root; nullptr for the other elements.
const QString *textOf(const MailXmlValues &values, QStringView name)
{
    // The attachment is not in this table, since its value goes into an attribute and not into the
    // element's text.
    const struct {
        const char *name;
        const QString *value;
    } children[] = {
        { "from", &values.From },
        { "replyto", &values.ReplyTo },
        { "to", &values.To },
        { "subject", &values.Subject },
        { "body", &values.Body },
    };
    for (const auto &child : children) {
        if (sameName(name, child.name))
            return child.value;
    }
    return nullptr;
}

// With path given, an old path attribute in any case is left out and the new one added last, so
// the element ends up with exactly one. Qualified names are written as plain strings, so the
// namespace declarations must be copied by hand.
void copyStartElement(const QXmlStreamReader &reader, QXmlStreamWriter &writer, const QString *path = nullptr)
{
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
        writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (!path || !sameName(attribute.qualifiedName(), "path"))
            writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    if (path)
        writer.writeAttribute(QStringLiteral("path"), *path);
}

// Copies the reader's current token; whitespace between elements is left to the writer's indentation.
// StartOnly: nothing was written since the element's start tag.
void copyToken(const QXmlStreamReader &reader, QXmlStreamWriter &writer, bool startOnly)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::EndElement:
        // Writing text, even none, keeps the writer from shortening an empty element to <name/>.
        if (startOnly)
            writer.writeCharacters(QString());
        writer.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            writer.writeCDATA(reader.text().toString());
        else if (!reader.isWhitespace())
            writer.writeCharacters(reader.text().toString());
        break;
    case QXmlStreamReader::Comment:
        writer.writeComment(reader.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        writer.writeProcessingInstruction(
            reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString());
        break;
    case QXmlStreamReader::EntityReference:
        writer.writeEntityReference(reader.name().toString());
        break;
    // The document start lands here too: fillMailXml has already written its own XML declaration.
    default:
        break;
    }
}

} // namespace

bool fillMailXml(const QByteArray &Template, const MailXmlValues &Values, QByteArray &Xml, QString &Error)
{
    QXmlStreamReader reader(Template);
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    QSet<QString> filled;
    int depth = 0;
    bool inAttachments = false;
    bool startOnly = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            if (reader.isEndElement()) {
                // Tested before depth goes down: closing an attachment at depth 3 keeps the flag,
                // closing the attachments element at depth 2 clears it.
                inAttachments = inAttachments && depth != 2;
                --depth;
            }
            copyToken(reader, writer, startOnly);
            // Skipped whitespace leaves an element as empty as before; any other token ends that
            // state.
            startOnly = startOnly && reader.isWhitespace();
            continue;
        }
        ++depth;
        const QStringView name = reader.name();
        // Error stays empty here, so copyMail2XML shows its message but raises nothing.
        if (depth == 1 && !sameName(name, "email"))
            return false;
        const QString *text = depth == 2 ? textOf(Values, name) : nullptr;
        if (text) {
            copyStartElement(reader, writer);
            writer.writeCharacters(*text);
            // Drops the template's old content and reads past the end tag, which the loop then
            // never sees; hence the end element and the depth are settled here.
            reader.skipCurrentElement();
            writer.writeEndElement();
            --depth;
            startOnly = false;
            filled.insert(name.toString().toLower());
            continue;
        }
        const bool attachment = depth == 3 && inAttachments && sameName(name, "attachment");
        copyStartElement(reader, writer, attachment ? &Values.Attachment : nullptr);
        startOnly = true;
        if (attachment)
            filled.insert(QStringLiteral("attachment"));
        inAttachments = inAttachments || (depth == 2 && sameName(name, "attachments"));
    }
    if (reader.hasError()) {
        Error = reader.errorString() + QStringLiteral(" (Zeile ") + QString::number(reader.lineNumber()) + u')';
        return false;
    }
    writer.writeEndDocument();
    // Five texts and the attachment make six. The set counts a repeated element once, so a
    // template without replyto gives 5 and fails even with two subjects.
    if (filled.size() != 6)
        return false;
    Xml = xml;
    return true;
}

bool copyMail2XML(QString &XmlFile, const QString &Template, const QString &From, const QString &To,
    const QString &Subject, const QString &Body, const QString &Attachment, const QString &ReplyTo)
{
    XmlFile.clear();
    QString error;
    if (CheckFileExists(Template)) {
        QFile in(Template);
        QByteArray xml;
        // MailXmlValues is filled by position: ReplyTo comes second there but last among the
        // parameters, and as all are strings a swap would still compile.
        if (in.open(QIODevice::ReadOnly)
            && fillMailXml(in.readAll(), MailXmlValues { From, ReplyTo, To, Subject, Body, Attachment }, xml, error)) {
            // Reserved only after the filling worked, so a bad template leaves no file behind.
            XmlFile = createTempFile(GetTempDir(), QStringLiteral("$"), QStringLiteral(".xml"));
            saveWholeFile(XmlFile, xml, &error);
        }
    }
    if (!XmlFile.isEmpty() && error.isEmpty() && FileExists(XmlFile))
        return true;
    if (!XmlFile.isEmpty())
        QFile::remove(XmlFile);
    XmlFile.clear();
    ShowError(QStringLiteral("copyMail2XML: Ein unerwarteter Fehler in der XML Komponente ist aufgetreten.") + CRLF
        + QStringLiteral("Die EMail-Vorlage ") + Template + QStringLiteral(" ist wahrscheinlich ungültig."));
    // Raised last, after the clean-up and the message; sendByScript does not catch it, so it
    // reaches SendFileAsEMail's caller.
    if (!error.isEmpty())
        throw EovkException(error);
    return false;
}
