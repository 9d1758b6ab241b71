#pragma once

// Reaching the edit companion of any control by its name keys, without knowing the control's class.

#include <QMetaType>
#include <QString>
#include <QVariant>

class QObject;
class TovkEditControl;

// The companion of a framework edit; nil for other controls (the panel's companion holds only its label).
TovkEditControl *ctrlEditCompanion(const QObject *Control);
// "NAME" gives the control's name; the framework's edits answer through their companion; other controls answer
// "IS_OVKEDIT" with false and other keys with an internal warning. A value of another type than Expected warns.
QVariant EditCtrlParamValue(const QObject *Control, const QString &Key, QMetaType::Type Expected);
QObject *ctrlEditControlObj(const QObject *Control, const QString &Key);
bool ctrlIsOvkEdit(const QObject *Control);
QString ctrlGetTableName(const QObject *Control);
QString ctrlGetFieldName(const QObject *Control);
// "table.field" of a control bound to a field, the field alone when no table is known, empty for a control bound to
// nothing. The framework's edits answer from their companion's table and field names.
QString ctrlGetFieldPath(const QObject *Control);
