#pragma once

// The filter dialog as the match edit sees it: before a selection whose definition names filter definitions the
// match edit asks the clerk for a condition. The filters library installs the dialog; without it the selection
// runs unfiltered, as it always did.

#include <QString>
#include <QStringList>

// Shows the dialog for the definition list. List holds name-value lines in both directions ("PROPERTY_STORE_XML",
// "ANDOR", "DESCRIPTION", "FILTER_WHERE"); ParamList and DescList receive the parameter and description lines when
// given. Where is "NONE" unless the clerk confirmed, then the WHERE text (which may be empty).
using TFilterDialogFunction = void (*)(
    const QString &Definitions, QStringList &List, QStringList *ParamList, QStringList *DescList, QString &Where);

// Installs the dialog and returns the one before; nullptr removes it.
TFilterDialogFunction installFilterDialogFunction(TFilterDialogFunction Function);
TFilterDialogFunction filterDialogFunction();

// The value of the line "Name=..." of a name-value list (the first such line), empty when there is none.
QString nameValueOf(const QStringList &List, const QString &Name);
// Replaces the value of the line Name, or appends the line.
void setNameValue(QStringList &List, const QString &Name, const QString &Value);
