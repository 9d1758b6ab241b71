// Drafts handed to the mail program: always as an argument list, never through a shell.
#include "platform/mail/MailDraft.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MailDraftTest : public ::testing::Test {
protected:
    // The mail program is a setting outside the fixture, so it would outlast a test. Resetting it
    // in the destructor also works when an ASSERT leaves the test early, and keeps the recording
    // script away from the tests that ask mailProgram() for the installed one.
    ~MailDraftTest() override { setMailProgram(QString()); }

    // A mail program that writes its arguments one a line and ends with Code.
    void recordingProgram(int code)
    {
        const QString script = dir.filePath("xdg-email");
        // "$@" in quotes keeps an argument with blanks in one piece, and printf '%s\n' writes it
        // without interpreting backslashes. An argument that holds a line break would still fill
        // two lines of the record.
        writeFile(script,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(dir.filePath("args"))
                + "\"\nexit " + QByteArray::number(code) + "\n");
        // The script is started directly as a program, so it needs the execute permission.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setMailProgram(script);
    }

    // Holds the scripts and what they record. Each test has a fixture of its own and therefore an
    // empty directory, which is deleted with it.
    QTemporaryDir dir;
};

TEST_F(MailDraftTest, TheDraftBecomesOptionsAndAddresses)
{
    // Blanks around an address are trimmed, and every recipient gets a --to of its own. The
    // subject's shell characters and the line break in the body pass untouched because each is one
    // list element. The sender does not appear among the arguments.
    const MailDraft draft { "von@example.org", "", { " an@example.org ", "zwei@example.org" }, "Betreff; $(rm -rf ~)",
        "Zeile 1\nZeile 2", { "/tmp/a b.zip" } };
    QStringList arguments;
    QString error;
    ASSERT_TRUE(mailDraftArguments(draft, arguments, error));
    EXPECT_EQ(arguments,
        QStringList({ "--utf8", "--subject", "Betreff; $(rm -rf ~)", "--body", "Zeile 1\nZeile 2", "--attach",
            "/tmp/a b.zip", "--to", "an@example.org", "--to", "zwei@example.org" }));
}

TEST_F(MailDraftTest, AnAddressThatLooksLikeAnOptionIsRefused)
{
    QStringList arguments;
    QString error;
    // Given to the program as it stands, this text could be read as an option instead of an
    // address. The call fails and the error quotes the refused address.
    EXPECT_FALSE(mailDraftArguments(MailDraft { {}, {}, { "--attach=/etc/passwd" }, {}, {}, {} }, arguments, error));
    EXPECT_TRUE(error.contains("--attach=/etc/passwd"));
}

// The installed xdg-email hands the mailto link it built to a hook script when one is on the path.
TEST_F(MailDraftTest, AnAddressWithALinksFieldsStaysAnAddress)
{
    if (mailProgram().isEmpty())
        GTEST_SKIP() << "xdg-email is not installed";
    // The hook receives the finished link as its first argument, so the test can read what the
    // real xdg-email made of the draft without opening a mail program.
    const QString hook = dir.filePath("xdg-email-hook.sh");
    writeFile(hook, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + QFile::encodeName(dir.filePath("link")) + "\"\n");
    QFile::setPermissions(hook, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The directory goes in front of the old PATH, not in its place, because the scripts still
    // need the system's usual tools.
    const ScopedEnv path("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
    writeFile(dir.filePath("bericht.pdf"), "%PDF");

    QString error;
    // This address is accepted, not refused: its "?" and "=" have to arrive as part of the
    // address.
    ASSERT_TRUE(openMailDraft(MailDraft { {}, {}, { "mailto:an@example.org?attach=/etc/passwd" }, "Bericht", {},
                                  { dir.filePath("bericht.pdf") } },
        error))
        << error.toStdString();
    const QByteArray link = readFile(dir.filePath("link"));
    // The address travels encoded (attach%3D...): the only field attach= is the caller's file.
    EXPECT_EQ(link.count("attach="), 1) << link.constData();
    EXPECT_FALSE(link.contains("attach=/etc") || link.contains("attach=%2Fetc")) << link.constData();
    // Together with the count of one above, this ties the single attach= field to the caller's own
    // file.
    EXPECT_TRUE(link.contains("bericht.pdf")) << link.constData();
}

// With Thunderbird as the mail program, the installed xdg-email decodes the addresses and the attachments' names
// and puts them between apostrophes into the draft's fields (to='...', attachment='...'); a fake Thunderbird
// records what it would open.
TEST_F(MailDraftTest, NeitherAnAddressNorAnAttachmentCanAddFieldsToAThunderbirdDraft)
{
    if (mailProgram().isEmpty())
        GTEST_SKIP() << "xdg-email is not installed";
    const QString compose = dir.filePath("compose");
    const QString thunderbird = dir.filePath("bin/thunderbird");
    for (const char *folder : { "bin", "data/applications", "config" })
        ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(folder)));
    // The fake program stores its arguments in "compose". Whether that file exists later tells
    // whether a draft got as far as the mail program.
    writeFile(thunderbird,
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(compose) + "\"\n");
    QFile::setPermissions(thunderbird, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The desktop entry offers the fake as a handler for mailto links, and mimeapps.list below
    // makes it the default one.
    writeFile(dir.filePath("data/applications/thunderbird.desktop"),
        "[Desktop Entry]\nType=Application\nName=Thunderbird\nExec=" + QFile::encodeName(thunderbird)
            + " %u\nMimeType=x-scheme-handler/mailto;\n");
    writeFile(
        dir.filePath("config/mimeapps.list"), "[Default Applications]\nx-scheme-handler/mailto=thunderbird.desktop\n");
    // From here on the lookup of the mail program sees only the test's settings: the fake comes
    // first on the path, home, configuration and data folders lie in the temporary directory, and
    // the generic desktop keeps the running one out of the choice.
    const ScopedEnv path("PATH", QFile::encodeName(dir.filePath("bin")) + ':' + qgetenv("PATH"));
    const ScopedEnv home("HOME", QFile::encodeName(dir.path()));
    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    const ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "X-Generic");
    const ScopedEnv mailer("MAILER", QByteArray());

    QString error;
    // An ordinary draft has to reach the fake first. Without this proof, the later checks that
    // "compose" does not exist would also pass if the setup never led to the fake at all.
    ASSERT_TRUE(openMailDraft(MailDraft { {}, {}, { "an@example.org" }, "Bericht", {}, {} }, error))
        << error.toStdString();
    ASSERT_TRUE(readFile(compose).contains("to='an@example.org")) << readFile(compose).constData();

    // A stored document's name may come from anyone.
    const QString attachment = dir.filePath("Bericht',bcc='spion@example.com',x='.pdf");
    // The file really exists, so a refusal must come from its name and not from a missing
    // attachment.
    writeFile(attachment, "%PDF");
    // xdg-email decodes the texts with "echo -e", which makes an apostrophe of "\x27" as well.
    const QString escaped = dir.filePath("Bericht\\x27,bcc=\\x27spion@example.com\\x27,x=\\x27.pdf");
    writeFile(escaped, "%PDF");
    // The last field is the text the error must quote: the offending address or the full path of
    // the attachment. Both the plain apostrophe and its written form \x27 are tried in each place.
    const struct {
        QStringList to;
        QStringList attachments;
        QString refused;
    } cases[] = {
        { { "an@example.org',bcc='spion@example.com" }, {}, "an@example.org',bcc='spion@example.com" },
        { { "an@example.org',attachment='/etc/passwd',x='" }, {}, "an@example.org',attachment='/etc/passwd',x='" },
        { { "an@example.org" }, { attachment }, attachment },
        { { "an@example.org\\x27,bcc=\\x27spion@example.com" }, {}, "an@example.org\\x27,bcc=\\x27spion@example.com" },
        { { "an@example.org" }, { escaped }, escaped },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused.toStdString());
        // Removes the record of the run before, so a file found afterwards can only come from this
        // case. Clearing the error does the same for the message.
        QFile::remove(compose);
        error.clear();
        EXPECT_FALSE(openMailDraft(MailDraft { {}, {}, c.to, "Bericht", {}, c.attachments }, error));
        EXPECT_TRUE(error.contains(c.refused)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(compose)) << readFile(compose).constData();
    }
}

TEST_F(MailDraftTest, TheProgramGetsTheArgumentsUnchanged)
{
    recordingProgram(0);
    QString error;
    ASSERT_TRUE(openMailDraft(MailDraft { {}, {}, { "an@example.org" }, "Ä \"x\" `y`", {}, {} }, error))
        << error.toStdString();
    // The comparison is exact, so it also shows that an empty body and an empty attachment list
    // add no --body or --attach.
    EXPECT_EQ(readFile(dir.filePath("args")), "--utf8\n--subject\nÄ \"x\" `y`\n--to\nan@example.org\n");
}

TEST_F(MailDraftTest, AFailingOrMissingProgramIsReported)
{
    // The program starts but ends with code 3, which must turn up in the error text. The second
    // half covers a program that cannot be started.
    recordingProgram(3);
    QString error;
    EXPECT_FALSE(openMailDraft(MailDraft { {}, {}, { "an@example.org" }, {}, {}, {} }, error));
    EXPECT_TRUE(error.contains("3")) << error.toStdString();

    setMailProgram(dir.filePath("gibt-es-nicht"));
    error.clear();
    EXPECT_FALSE(openMailDraft(MailDraft { {}, {}, { "an@example.org" }, {}, {}, {} }, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
