// The data layer reaches the dialogs only through the installed routines.
#include "lib/plugin/DialogHooks.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(DialogHooks, withoutADialogsLibraryNothingIsFreedAndTheLoginCountsAsCancel)
{
    // With no routines installed the calls must still be possible. Freeing does nothing, and the
    // login answers false and leaves the name and password as they were.
    setDialogHooks({});
    callFreeMatchDialog();
    QString name = "scott";
    QString password = "alt";
    EXPECT_FALSE(callExecuteLoginNew(nullptr, "", "E", name, password, "", false, false));
    EXPECT_EQ(name, "scott");
    EXPECT_EQ(password, "alt");
}

TEST(DialogHooks, theInstalledRoutinesAreCalledWithTheArgumentsAndTheirAnswer)
{
    int freed = 0;
    QString modeSeen;
    setDialogHooks({ [&freed] { ++freed; },
        [&modeSeen](QWidget *, const QString &, const QString &mode, QString &, QString &password, const QString &,
            bool, bool) {
            // The mode is noted on the way in and the password is changed on the way out, so both
            // directions of the arguments are covered.
            modeSeen = mode;
            password = "geheim";
            return true;
        } });
    callFreeMatchDialog();
    QString name = "scott";
    QString password;
    EXPECT_TRUE(callExecuteLoginNew(nullptr, "", "E", name, password, "", false, false));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(modeSeen, "E");
    EXPECT_EQ(password, "geheim");
    // The installed routines refer to local variables of this test, so they must be removed before
    // it ends.
    setDialogHooks({});
}
