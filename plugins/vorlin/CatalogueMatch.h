#pragma once

// The catalogue selections of the import wizard and the district dialog. The plug-in installs the selection
// dialog over the database's match definitions (CatalogueMatchDialog.h) on its first call; without a matcher a
// selection chooses nothing, and tests may script the user's choice.

#include <QString>
#include <QVariantMap>

#include <functional>

class TovkCustomConnection;

struct CatalogueMatchRequest {
    QString Code; // match definition: "A010108", "A0150"
    QString KeyField = QStringLiteral("SID");
    QString SearchField = QStringLiteral("BEZ");
    QString ResultFields; // ";"-list of the fields the caller takes over
    QString Filter; // SQL condition, may hold macros
    bool DepartmentFilter = true;
};

struct CatalogueMatchResult {
    int Code = -1; // 0: a row was chosen
    QVariantMap Values; // by upper-case field name
    QString value(const QString &Field) const { return Values.value(Field.toUpper()).toString(); }
};

using CatalogueMatcher
    = std::function<CatalogueMatchResult(TovkCustomConnection *Connection, const CatalogueMatchRequest &Request)>;

// Returns the matcher installed before; an empty one brings the default back.
CatalogueMatcher installCatalogueMatcher(CatalogueMatcher Matcher);
CatalogueMatchResult matchCatalogue(TovkCustomConnection *Connection, const CatalogueMatchRequest &Request);
