// The establishment library: a library that cannot run shows its message as error and chooses nothing; the
// database object code is the library's while it runs and comes back afterwards.
#include "lib/macros/BeaCalls.h"

#include "lib/macros/MacroHooks.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

class BeaCalls : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("SELECT 1;"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        before = installMacroHooks();
        setGlo("GloUserSID", QStringLiteral("5"));
    }
    void TearDown() override
    {
        installDataRequestHooks(before);
        RequestFixture::TearDown();
    }

    DataRequestHooks before;
};

TEST_F(BeaCalls, AMissingLibraryShowsItsMessageAndRestoresTheObjectCode)
{
    setGlo("GloDB_ObjCode", QStringLiteral("S.12"));
    host->setParam(
        QStringLiteral("BEA"), QStringLiteral("Result"), QStringLiteral("Message"), QStringLiteral("kaputt"));
    host->setParam(QStringLiteral("BEA"), QStringLiteral("Result"), QStringLiteral("D0101_ID"), QStringLiteral("99"));
    QString d0101 = QStringLiteral("alt");
    EXPECT_FALSE(execBeaBT(conn.get(), d0101));
    EXPECT_EQ(d0101, "alt");
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList({ "kaputt" }));
    EXPECT_EQ(glo("GloDB_ObjCode"), "S.12");
    EXPECT_EQ(host->GetParam(QStringLiteral("BEA"), QStringLiteral("Result"), QStringLiteral("D0101_ID"), "x"), "x")
        << "cleared before the run";
}

} // namespace
