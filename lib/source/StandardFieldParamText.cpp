/*
 * Turns a key=value text into switches of a data source's standard fields. The master key is read
 * first, because its "0" overrules the enabling that the later filter keys would do.
 */
#include "lib/source/StandardFieldParamText.h"

#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkRights.h"
#include "lib/source/FilterMacros.h"
#include "lib/source/StandardFieldParams.h"
#include "lib/source/ovkDatasource.h"

namespace {

// The function-area letters that "FB_Filter" asks for.
QString functionAreas(const QString &Setting, const QString &Value)
{
    if (Setting == u"0")
        return QString();
    if (Setting.compare(QLatin1String("v"), Qt::CaseInsensitive) == 0)
        return Value;
    return functionRights(Setting, faQuery);
}

} // namespace

void set_standard_field_params(TovkDatasource *DataSource, const QString &ParamText, const QString &Value)
{
    TovkStandardFieldParams *params = DataSource->ovkStandardFieldParams();
    const QString master = KeyValueGet(ParamText, QStringLiteral("StandardFieldParams"));
    if (master == u"1")
        params->setEnabled(true);
    // With "StandardFieldParams=0" and "ZB_Filter=1", ZBFilterActive becomes true but Enabled
    // stays false.
    const bool disabled = master == u"0";
    if (disabled)
        params->setEnabled(false);
    const auto enable = [params, disabled] {
        if (!disabled)
            params->setEnabled(true);
    };

    // FB is written on each call, so a text without "FB_Filter" still replaces the earlier
    // letters. The two filters below differ: without their key they keep their state.
    params->setFBFilterActive(false);
    params->setFB(functionAreas(KeyValueGet(ParamText, QStringLiteral("FB_Filter")), Value));
    if (!params->FB().isEmpty())
        enable();

    const QString zb = KeyValueGet(ParamText, QStringLiteral("ZB_Filter"));
    if (zb == u"1") {
        params->setZBFilterActive(true);
        enable();
    } else if (zb == u"0") {
        // Clearing one filter leaves Enabled alone, since other filters may still need it.
        params->setZBFilterActive(false);
    }

    const QString deleted = KeyValueGet(ParamText, QStringLiteral("DELETED_Filter"));
    if (deleted == u"1") {
        params->setHasFieldDeleted(true);
        enable();
    } else if (deleted == u"0") {
        params->setHasFieldDeleted(false);
    }
}
