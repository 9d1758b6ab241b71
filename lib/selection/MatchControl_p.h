#pragma once

// Small helpers that the parts of TMatchControl share.

#include "lib/foundation/qzvTokens.h"

#include <QString>
#include <QStringList>

// The items of a ";"-list, trimmed, empty ones left out.
inline QStringList matchListItems(const QString &list)
{
    QStringList result;
    strSplit(&result, list, QStringLiteral(";"), true, true);
    result.removeAll(QString());
    return result;
}

// One of the wildcard characters # % * ? alone.
inline bool isLoneWildcard(const QString &text)
{
    return text.size() == 1 && QStringView(u"#%*?").contains(text.at(0));
}

// The separator of ResultValuesEx.
inline const QChar RESULT_SEPARATOR_EX(2);
