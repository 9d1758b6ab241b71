/*
 * Reads XML parts out of the zip file into QDom trees and collects changed parts in memory until
 * they are written together. A part's name is usually found with relatedPart, which reads the
 * relationships through part; the caller edits the tree and hands it back with setPart. Changed
 * parts are looked up before the file, so a later read sees an earlier change even before save.
 * Each parse also puts back what QDom drops, namespace declarations and blank texts, because the
 * tree is later written out as the whole part.
 */
#include "platform/office/ooxmlPackage.h"

#include "platform/office/oleError.h"
#include "platform/zip/ZipArchive.h"

#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The namespace of the Relationship elements in the .rels parts, not that of the "r:id"
// attributes, which ooxmlRelationshipNamespace gives.
const QString PackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// The known suffixes must be in lower case, since only the file's own is lowered: "A.DOCX" matches
// "docx", while "a.docx.bak" has the suffix "bak" and does not.
bool hasSuffix(const QString &fileName, std::initializer_list<const char *> suffixes)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const char *known : suffixes)
        if (suffix == QLatin1String(known))
            return true;
    return false;
}

QString damagedText(const QString &fileName, const QString &detail)
{
    return QStringLiteral("Die Datei ") + fileName + QStringLiteral(" ist beschädigt oder kein Office-Dokument: ")
        + detail;
}

// "word/document.xml" -> "word/_rels/document.xml.rels"; the package's own relationships for an empty name.
QString relationshipsPart(const QString &sourcePart)
{
    // Without a slash the index is -1, so the folder is empty and the whole text is the name: an
    // empty source part gives "_rels/.rels".
    const int slash = sourcePart.lastIndexOf(u'/');
    return sourcePart.left(slash + 1) + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

// A target relative to the source part's folder, or absolute from the package root; ".." steps stay inside.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    QStringList parts;
    // The source part's own name is cut off first: from "word/document.xml" the target
    // "../media/a.png" starts at "word", steps up to the root and gives "media/a.png".
    if (!target.startsWith(u'/'))
        parts = sourcePart.section(u'/', 0, -2).split(u'/', Qt::SkipEmptyParts);
    for (const QString &step : target.split(u'/', Qt::SkipEmptyParts)) {
        if (step == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (step != QLatin1String(".")) {
            parts.append(step);
        }
    }
    return parts.join(u'/');
}

// QDom writes only the namespace declarations that the names it writes use. The root's others stay: mc:Ignorable
// names prefixes that nothing else uses, and the office programs refuse a part whose prefixes there are undeclared.
void keepRootNamespaces(QDomDocument &document, const QByteArray &content)
{
    // The bytes are read a second time, only as far as the root's start tag, because the
    // declarations are no longer to be found in the QDom tree.
    QXmlStreamReader reader(content);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    QDomElement root = document.documentElement();
    if (!reader.isStartElement() || root.isNull())
        return;
    // QDom declares the root's own prefix and those of its attributes itself; a second declaration would be an error.
    QSet<QString> declared { root.prefix() };
    const QDomNamedNodeMap attributes = root.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        declared.insert(attributes.item(i).prefix());
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
        const QString prefix = declaration.prefix().toString();
        // For a root w:document with mc:Ignorable="w14", the prefixes w and mc are already in the
        // set and only xmlns:w14 and other unused ones are added. A default namespace has no
        // prefix and is left to QDom.
        if (!prefix.isEmpty() && !declared.contains(prefix))
            root.setAttribute(QStringLiteral("xmlns:") + prefix, declaration.namespaceUri().toString());
    }
}

// QDom drops every text that is only spaces, also where xml:space="preserve" keeps it, and Word writes the blank
// between two differently formatted words as a run of its own. The tree keeps the elements in the order of their
// start tags, so an element is found again by its number.
void restoreBlankTexts(QDomDocument &document, const QByteArray &content)
{
    QList<QPair<qsizetype, QString>> blanks;
    QXmlStreamReader reader(content);
    qsizetype count = 0;
    // The number of the element just opened as long as it holds nothing but blank text, else -1.
    // For <a><b> </b></a> the root a is 0 and b is 1, so the pair (1, " ") is noted.
    qsizetype onlyBlanks = -1;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            onlyBlanks = count++;
            text.clear();
            break;
        case QXmlStreamReader::Characters: {
            // QDom drops spaces of any kind (a non-breaking space, a blank written as &#x20;), not only what the
            // reader calls white space.
            const QStringView characters = reader.text();
            if (std::all_of(characters.begin(), characters.end(), [](QChar c) { return c.isSpace(); }))
                text += characters;
            else
                onlyBlanks = -1;
            break;
        }
        // Only an element whose end tag follows its own start tag with blanks between them is
        // noted. Resetting afterwards keeps the indentation between child elements from being
        // taken for text of the parent.
        case QXmlStreamReader::EndElement:
            if (onlyBlanks >= 0 && !text.isEmpty())
                blanks.append({ onlyBlanks, text });
            onlyBlanks = -1;
            break;
        default:
            onlyBlanks = -1;
        }
    }
    // The second pass walks the tree in the same order and counts in step with the reader. Noted
    // elements have no child elements, so their end tags come in the order of their start tags and
    // one index into the sorted list is enough.
    qsizetype number = 0;
    qsizetype next = 0;
    for (QDomElement element = document.documentElement(); !element.isNull() && next < blanks.size(); ++number) {
        if (number == blanks.at(next).first) {
            // Where the tree already has the text, adding it again would double the blanks.
            if (!element.hasChildNodes())
                element.appendChild(document.createTextNode(blanks.at(next).second));
            ++next;
        }
        QDomElement following = element.firstChildElement();
        // An element without children is followed by its next sibling or that of the nearest
        // ancestor that has one. The climb stops at the document node, which is no element, and
        // the null element ends the walk.
        for (QDomNode node = element; following.isNull() && node.isElement(); node = node.parentNode())
            following = node.nextSiblingElement();
        element = following;
    }
}

// The part's tree as the office programs read it.
bool parsePart(const QByteArray &content, QDomDocument &document, QString *error)
{
    // True turns on namespace processing; without it localName and namespaceURI would be empty and
    // the lookups by namespace would find nothing.
    if (!document.setContent(content, true, error))
        return false;
    keepRootNamespaces(document, content);
    restoreBlankTexts(document, content);
    return true;
}

} // namespace

bool isOoxmlWordFile(const QString &fileName)
{
    return hasSuffix(fileName, { "docx", "docm", "dotx", "dotm" });
}

bool isOoxmlExcelFile(const QString &fileName)
{
    return hasSuffix(fileName, { "xlsx", "xlsm", "xltx", "xltm" });
}

OoxmlPackage::OoxmlPackage(const QString &fileName)
    : m_fileName(fileName)
{
}

// Each call parses afresh, so edits to the returned tree count only once it is passed to setPart.
QDomDocument OoxmlPackage::part(const QString &name) const
{
    for (const auto &[changedName, content] : m_changed)
        if (changedName == name) {
            QDomDocument document;
            // These bytes were written by setPart from a tree, so a parse error is not reported
            // here.
            parsePart(content, document, nullptr);
            return document;
        }
    QByteArray content;
    QString error;
    if (!zipReadEntry(m_fileName, name, content, error))
        throw EOleException(damagedText(m_fileName, error));
    QDomDocument document;
    QString parseError;
    if (!parsePart(content, document, &parseError))
        throw EOleException(damagedText(m_fileName, name + QStringLiteral(": ") + parseError));
    return document;
}

QString OoxmlPackage::relatedPart(const QString &sourcePart, const QString &kindOrId) const
{
    QDomDocument relations = part(relationshipsPart(sourcePart));
    const QDomNodeList list = relations.elementsByTagNameNS(PackageRelationships, QStringLiteral("Relationship"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement relation = list.at(i).toElement();
        // An external target, such as a web link, names no entry of the archive.
        if (relation.attribute(QStringLiteral("TargetMode")) == QLatin1String("External"))
            continue;
        // The slash makes the kind match the whole last step of the type's address, whatever
        // stands before it. The first relationship that fits by id or kind wins.
        if (relation.attribute(QStringLiteral("Id")) == kindOrId
            || relation.attribute(QStringLiteral("Type")).endsWith(u'/' + kindOrId))
            return resolveTarget(sourcePart, relation.attribute(QStringLiteral("Target")));
    }
    throw EOleException(damagedText(m_fileName, QStringLiteral("keine Beziehung ") + kindOrId));
}

void OoxmlPackage::setPart(const QString &name, const QDomDocument &document)
{
    // A negative indent writes no line breaks or spaces between elements; they could become part
    // of the document's text. The bytes are a snapshot: later edits to the tree need another
    // setPart.
    const QByteArray content = document.toByteArray(-1);
    for (auto &[changedName, changedContent] : m_changed)
        if (changedName == name) {
            changedContent = content;
            return;
        }
    m_changed.append({ name, content });
}

void OoxmlPackage::save()
{
    QString error;
    // Without changed parts the file is not touched. When writing fails, the exception skips the
    // clearing below, so the changes are still kept for another save.
    if (!m_changed.isEmpty() && !zipWriteEntries(m_fileName, m_changed, error))
        throw EOleException(
            QStringLiteral("Die Datei ") + m_fileName + QStringLiteral(" kann nicht geschrieben werden: ") + error);
    m_changed.clear();
}

QString ooxmlRelationshipNamespace()
{
    return QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
}

QDomElement ooxmlChild(const QDomElement &parent, const QString &localName)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.localName() == localName && child.namespaceURI() == parent.namespaceURI())
            return child;
    return QDomElement();
}

QDomElement ooxmlEnsureChild(QDomElement &parent, const QString &localName, const QStringList &order)
{
    QDomElement child = ooxmlChild(parent, localName);
    if (!child.isNull())
        return child;
    const QString prefix = parent.prefix();
    child = parent.ownerDocument().createElementNS(
        parent.namespaceURI(), prefix.isEmpty() ? localName : prefix + u':' + localName);
    // With the order a, b, c and the children a, x, a new b has position 1: a (0) is passed, x is
    // not listed (-1), so b goes before x. A name missing from the order would go before the first
    // child of the namespace.
    const qsizetype position = order.indexOf(localName);
    for (QDomElement next = parent.firstChildElement(); !next.isNull(); next = next.nextSiblingElement()) {
        if (next.namespaceURI() != parent.namespaceURI())
            continue;
        const qsizetype nextPosition = order.indexOf(next.localName());
        if (nextPosition > position || nextPosition < 0) {
            parent.insertBefore(child, next);
            return child;
        }
    }
    // No child has to come after the new one, so it becomes the last.
    parent.appendChild(child);
    return child;
}

void ooxmlSetAttribute(QDomElement &element, const QString &localName, const QString &value)
{
    const QString prefix = element.prefix();
    // In XML an attribute without a prefix belongs to no namespace, even below a default
    // declaration, so the plain name is right here; a w: element gets "w:edit" instead.
    if (prefix.isEmpty()) {
        element.setAttribute(localName, value);
        return;
    }
    element.setAttributeNS(element.namespaceURI(), prefix + u':' + localName, value);
}
