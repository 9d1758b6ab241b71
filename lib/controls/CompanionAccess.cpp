/*
 * Answers questions about a control by passing them to its edit companion. Table and field names
 * are read from the companion directly, while ctrlIsOvkEdit goes through the keyed lookup and its
 * type check. Panels are treated as having no companion, so they get the same fallbacks as foreign
 * controls.
 */
#include "lib/controls/CompanionAccess.h"

#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/qzvMessages.h"

namespace {

QVariant companionValue(const QObject *control, const QString &key)
{
    // Handled before the companion is asked, so it also works for controls without one; a null
    // control gives an empty name.
    if (key == QLatin1String("NAME"))
        return control ? control->objectName() : QString();
    if (TovkEditControl *companion = ctrlEditCompanion(control))
        return companion->ParamByName(key);
    if (key == QLatin1String("IS_OVKEDIT"))
        return false;
    IntWarning(QStringLiteral("EditCtrlParamValue : Control-Typ nicht definiert ")
        + (control ? QString::fromLatin1(control->metaObject()->className()) : QString()));
    return QVariant();
}

} // namespace

TovkEditControl *ctrlEditCompanion(const QObject *Control)
{
    if (qobject_cast<const TovkPanel *>(Control))
        return nullptr;
    return EditControlOf(Control);
}

QVariant EditCtrlParamValue(const QObject *Control, const QString &Key, QMetaType::Type Expected)
{
    const QVariant value = companionValue(Control, Key);
    // A mismatch only warns: the value is returned unconverted. An invalid value raises no warning
    // here.
    if (value.isValid() && value.metaType().id() != Expected)
        IntWarning(QStringLiteral("EditCtrlParamValue : varType not valid"));
    return value;
}

QObject *ctrlEditControlObj(const QObject *Control, const QString &Key)
{
    TovkEditControl *companion = ctrlEditCompanion(Control);
    return companion ? companion->ObjByName(Key) : nullptr;
}

bool ctrlIsOvkEdit(const QObject *Control)
{
    return EditCtrlParamValue(Control, QStringLiteral("IS_OVKEDIT"), QMetaType::Bool).toBool();
}

QString ctrlGetTableName(const QObject *Control)
{
    TovkEditControl *companion = ctrlEditCompanion(Control);
    return companion ? companion->Table_Name() : QString();
}

QString ctrlGetFieldName(const QObject *Control)
{
    TovkEditControl *companion = ctrlEditCompanion(Control);
    return companion ? companion->Field_Name() : QString();
}

QString ctrlGetFieldPath(const QObject *Control)
{
    const QString field = ctrlGetFieldName(Control);
    if (field.isEmpty())
        return QString();
    const QString table = ctrlGetTableName(Control);
    // Table "ORDERS" and field "ID" give "ORDERS.ID".
    return table.isEmpty() ? field : table + u'.' + field;
}
