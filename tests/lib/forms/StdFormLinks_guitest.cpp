// The menu of stored reports of a standard form on the real cluster: comments and separators, the report's own
// image and name for blank items, and lines dropped for a SID that is no number or a report outside the user's
// role; the global switch that turns the links off.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/PopupMenus.h"
#include "lib/macros/MacroHooks.h"
#include "platform/core/LineBreak.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QMenu>

namespace {

class TfrmLinks : public TfrmovkStdForm {
public:
    explicit TfrmLinks(TovkCustomConnection *Connection) { Fconnection = Connection; }
};

class StdFormLinks : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The report columns the links read, beyond those the other programs need.
        createDatabase(R"(
            ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS id varchar(32), ADD COLUMN IF NOT EXISTS bez varchar(100),
                ADD COLUMN IF NOT EXISTS tv_img integer, ADD COLUMN IF NOT EXISTS ovkactive integer DEFAULT 0;
            INSERT INTO vis_s1711 (sid, s17_sid, code, id, bez, tv_img) VALUES
                (21, 1, 'R21', 'r21', 'Umsatz', 5), (22, 1, 'R22', 'r22', 'Geheim', 6),
                (23, 1, 'R23', 'r23', 'Ohne Bild', 0), (24, 1, 'R24', 'r24', 'Rolle 7', 8);
            INSERT INTO vis_s5241 (id, ref_id, s52_sid) VALUES ('a', 'r22', 9), ('b', 'r24', 7);
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
        // The function-right filter of the macro layer is not built yet: here it lets every report pass.
        DataRequestHooks hooks = dataRequestHooks();
        hooks.expandMacros = [expand = hooks.expandMacros](const QString &SQL) {
            return expand(QString(SQL).replace(
                QStringLiteral("::Glo_Fb_Filter( alias = s1711, level=m, al=2 )::"), QStringLiteral("1 = 1")));
        };
        installDataRequestHooks(hooks);
        setGlo("GloUserActiveRole", QStringLiteral("7"));
        setGlo("GloUserRoles", QStringLiteral("7"));
    }
    void TearDown() override
    {
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    // Each item as "caption|image|tag", a separator as "-".
    static QStringList items(const QMenu &menu)
    {
        QStringList texts;
        for (const QAction *action : menu.actions()) {
            texts << (action->isSeparator() || action->text() == u"-" ? QStringLiteral("-")
                                                                      : action->text() + u'|'
                        + QString::number(menuItemImageIndex(action)) + u'|' + QString::number(menuItemTag(action)));
        }
        return texts;
    }

    DataRequestHooks before;
};

} // namespace

TEST_F(StdFormLinks, theLinesBecomeTheReportsTheUserMaySee)
{
    TfrmLinks form(conn.get());
    QMenu menu;
    QStringList sids;
    const QString lines = QStringList { QStringLiteral("-- Berichte"), QStringLiteral("21;;"),
        QStringLiteral("24;3;Eigene Liste"), QStringLiteral(";;-"), QStringLiteral("22;;"), QStringLiteral("23;;"),
        QStringLiteral("21 or 1=1;1;Alle"), QStringLiteral("99;;") }
                              .join(CRLF);
    EXPECT_TRUE(form.initExternalLinks(sids, lines, &menu, {}));
    EXPECT_EQ(sids, QStringList({ "21", "24", "-" }));
    EXPECT_EQ(items(menu), QStringList({ "Umsatz|5|0", "Eigene Liste|3|1", "-" }));
}

TEST_F(StdFormLinks, onlyCommentsOrTheSwitchGiveNoMenu)
{
    TfrmLinks form(conn.get());
    QMenu menu;
    QStringList sids { QStringLiteral("alt") };
    EXPECT_FALSE(form.initExternalLinks(sids, QStringLiteral("-- nichts"), &menu, {}));
    EXPECT_TRUE(menu.actions().isEmpty());
    setGlo("NoExternalLinks", QStringLiteral("1"));
    EXPECT_FALSE(form.initExternalLinks(sids, QStringLiteral("21;;"), &menu, {}));
    EXPECT_TRUE(sids.isEmpty());
    EXPECT_TRUE(menu.actions().isEmpty());
}
