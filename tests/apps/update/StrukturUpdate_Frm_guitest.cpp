/*
 * Drives the structure update dialog without a library or database. Init receives a lambda as
 * connection test, which records each user and password and hands back the next queued result. The
 * tests click through that lambda and then read the widgets, above all whether OK is enabled. A
 * result of 0 counts as success and -1 as failure.
 */
#include "apps/update/StrukturUpdate_Frm.h"

#include "tests/support/MessageBoxAnswer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The dialog with a connection test that answers from a list, noting the credentials it was given.
class StructDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.Init(QStringLiteral("scott"), QStringLiteral("srv1"), QStringLiteral("tavek"),
            [this](const QString &user, const QString &password) {
                tried << user + u'|' + password;
                // Takes one result per click, so a result must be queued first, as test() does;
                // takeFirst must not be called on an empty list.
                return results.takeFirst();
            });
    }

    void test(int result)
    {
        results << result;
        dialog.btnTestConnClick();
    }

    TStrukturUpdateFrm dialog { nullptr };
    QList<int> results;
    QStringList tried;
};

TEST_F(StructDialog, ShowsTheNoticeAndTheLoginData)
{
    EXPECT_EQ(dialog.windowTitle(), u"Strukturupdate erforderlich");
    const QStringList notice = dialog.edProtokoll->toPlainText().split(u'\n');
    ASSERT_EQ(notice.size(), 11);
    EXPECT_EQ(notice[2], u"ausgeführt werden.");
    EXPECT_EQ(notice[8], u"");
    EXPECT_EQ(notice[10], u"werden, um das Strukturupdate durchzuführen.");
    EXPECT_EQ(dialog.edUser->text(), u"scott");
    EXPECT_EQ(dialog.edServer->text(), u"srv1");
    EXPECT_EQ(dialog.edDatabase->text(), u"tavek");
    EXPECT_EQ(dialog.edPasswort->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.edUser->isReadOnly());
    EXPECT_FALSE(dialog.btnOk->isEnabled());
}

TEST_F(StructDialog, AFailedTestKeepsOkDisabledAndShowsTheError)
{
    dialog.edPasswort->setText(QStringLiteral("falsch"));
    // Armed before the click, because the error box is already answered when test() returns.
    const auto box = pressOnNextMessageBox(QMessageBox::Ok);
    test(-1);
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->text, u"Fehler beim Connect");
    EXPECT_FALSE(dialog.btnOk->isEnabled());
}

TEST_F(StructDialog, OkStaysEnabledAfterOneSuccessfulTest)
{
    dialog.edPasswort->setText(QStringLiteral(" geheim "));
    test(0);
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    const auto box = pressOnNextMessageBox(QMessageBox::Ok);
    test(-1);
    EXPECT_TRUE(box->shown);
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    // Both clicks passed the password with its outer spaces, so the dialog neither trims it nor
    // changes it after a test.
    EXPECT_EQ(tried, QStringList({ QStringLiteral("scott| geheim "), QStringLiteral("scott| geheim ") }));
}

} // namespace
