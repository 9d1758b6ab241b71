// The standard-field switches of a data source set from a key=value text.
#include "lib/source/StandardFieldParamText.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkRights.h"
#include "lib/source/StandardFieldParams.h"
#include "lib/source/ovkDatasource.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"

#include <gtest/gtest.h>

namespace {

// The state of the switches after one text was applied. Each row of the test names a text and the
// expected state, applied produces the actual one, and the loop compares them field by field.
struct Switches {
    bool enabled;
    QString fb;
    bool zb;
    bool deleted;
};

// Every call uses a fresh data source, so no case inherits switches from another. The FB filter
// starts active and must be off afterwards whatever the text says, which is checked here once for
// all cases. A bar in the text stands for a line break.
Switches applied(const char *Text, bool EnabledBefore = false)
{
    TovkDatasource ds;
    TovkStandardFieldParams *params = ds.ovkStandardFieldParams();
    params->setEnabled(EnabledBefore);
    params->setFBFilterActive(true);
    params->setZBFilterActive(false);
    params->setHasFieldDeleted(false);
    set_standard_field_params(
        &ds, QString::fromLatin1(Text).replace(u'|', QStringLiteral("\r\n")), QStringLiteral("XY"));
    EXPECT_FALSE(params->FBFilterActive()) << Text;
    return { params->Enabled(), params->FB(), params->ZBFilterActive(), params->HasFieldDeleted() };
}

TEST(StandardFieldParamText, KeysSetTheSwitchesInTheirOrder)
{
    ScopedHost host;
    // The rights are set up first so that the case "FB_Filter=o" has a text of its own to deliver.
    host->setFB(FBLevelToCode(flObject), FBAccessToCode(faQuery), 0x5);
    const QString objectRights = GlobalContext->GetFBByCode(flObject, faQuery);
    // An empty text would make that case look the same as one in which the key was ignored.
    ASSERT_FALSE(objectRights.isEmpty());
    struct Case {
        const char *text;
        bool enabledBefore;
        bool enabled;
        QString fb;
        bool zb;
        bool deleted;
    };
    // A recognised filter value also turns the switches on, but an explicit StandardFieldParams=0
    // keeps them off while the filters are still set. FB_Filter=0 and an empty text leave the
    // previous state alone. Values such as X, 2 or "ja" change nothing.
    const Case cases[] = {
        { "StandardFieldParams=1", false, true, "", false, false },
        { "FB_Filter=v", false, true, "XY", false, false },
        { "FB_Filter=o", false, true, objectRights, false, false },
        { "FB_Filter=0", true, true, "", false, false },
        { "FB_Filter=X", false, false, "", false, false },
        { "ZB_Filter=1|DELETED_Filter=1", false, true, "", true, true },
        { "StandardFieldParams=0|FB_Filter=V|ZB_Filter=1|DELETED_Filter=1", true, false, "XY", true, true },
        { "ZB_Filter=2|DELETED_Filter=ja", false, false, "", false, false },
        { "", true, true, "", false, false },
    };
    for (const Case &c : cases) {
        const Switches s = applied(c.text, c.enabledBefore);
        EXPECT_EQ(s.enabled, c.enabled) << c.text;
        EXPECT_EQ(s.fb, c.fb) << c.text;
        EXPECT_EQ(s.zb, c.zb) << c.text;
        EXPECT_EQ(s.deleted, c.deleted) << c.text;
    }
}

} // namespace
