#pragma once

// The parts of an Office Open XML file (docx, xlsx and their macro and template kinds): XML documents in a zip
// archive, read and written in memory by their names. Names found in the package only ever name entries, never
// paths on disk. Every failure raises EOleException.

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Word documents and templates in Office Open XML: docx, docm, dotx, dotm (without regard to case).
bool isOoxmlWordFile(const QString &fileName);
// Workbooks and templates: xlsx, xlsm, xltx, xltm.
bool isOoxmlExcelFile(const QString &fileName);

class OoxmlPackage {
public:
    explicit OoxmlPackage(const QString &fileName);

    // The part parsed with namespaces; raises when it is missing or no XML.
    QDomDocument part(const QString &name) const;
    // The name of the part that a relationship of the given kind ("officeDocument", "settings", ...) of the
    // source part (empty for the package itself) or the given id names.
    QString relatedPart(const QString &sourcePart, const QString &kindOrId) const;
    // Keeps the part for save.
    void setPart(const QString &name, const QDomDocument &document);
    // Writes the kept parts into the file as a whole.
    void save();

private:
    QString m_fileName;
    QList<QPair<QString, QByteArray>> m_changed;
};

// The namespace of relationship ids in parts ("r:id").
QString ooxmlRelationshipNamespace();

// The first child element of that local name in the parent's namespace; a null element when there is none.
QDomElement ooxmlChild(const QDomElement &parent, const QString &localName);
// That child, made when missing: in the parent's namespace and prefix, placed before the first child of that
// namespace that Order (the schema's order of the parent's children, at least up to this one) puts after it or does
// not list.
QDomElement ooxmlEnsureChild(QDomElement &parent, const QString &localName, const QStringList &order);
// Sets an attribute in the element's own namespace and prefix.
void ooxmlSetAttribute(QDomElement &element, const QString &localName, const QString &value);
