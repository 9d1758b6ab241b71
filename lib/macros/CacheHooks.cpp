/*
 * Connects the global lookup cache to code that reaches it only through installed functions. The
 * installed functions ask for the global cache at each call, so it may be created or removed
 * later.
 */
#include "lib/macros/CacheHooks.h"

#include "lib/cache/CacheLookups.h"
#include "lib/cache/ovkCacheControl.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/macros/EstablishmentMacros.h"

DataRequestHooks installLookupCacheHooks()
{
    // A cache handed in goes before the global one. False means that neither exists, and Text is
    // then untouched.
    TovkClientDataSet::CachedLookup = [](TovkCacheControl *Cache, const QString &TableName, const QString &KeyFields,
                                          const QString &KeyValues, const QString &ResultFields, QString &Text) {
        TovkCacheControl *cache = Cache ? Cache : GetGlobalCacheControl();
        if (!cache)
            return false;
        Text = cache->LookupTableField(
            TableName, KeyFields, KeyValues, ResultFields, QStringLiteral(";"), cnue_AcceptSilent, false);
        return true;
    };
    installLookupCacheCheck([] { return GetGlobalCacheControl() != nullptr; });
    installCacheValueLookups();

    DataRequestHooks hooks = dataRequestHooks();
    // The capture copies the earlier reset before this assignment overwrites it.
    hooks.clearCaches = [before = hooks.clearCaches] {
        if (TovkCacheControl *cache = GetGlobalCacheControl())
            cache->ClearAll();
        if (before)
            before();
    };
    return installDataRequestHooks(hooks);
}
