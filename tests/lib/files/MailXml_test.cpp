// The XML mail file of the mail script: filled from its template, every element written in full.
#include "lib/files/MailXml.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include "lib/foundation/qzvFileOps.h"
#include "platform/core/Exception.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds what a plain fill could get wrong: a root in mixed case, a comment, a reply address that
// is already filled, an element unknown to the mail, and an attachment with an old path and a
// further attribute.
const QByteArray Template = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<EMail version=\"2\">\n"
                            "  <!-- Vorlage -->\n"
                            "  <from/>\n"
                            "  <replyto>alt@example.org</replyto>\n"
                            "  <to/>\n"
                            "  <subject/>\n"
                            "  <body/>\n"
                            "  <smtp host=\"mail.example.org\"/>\n"
                            "  <attachments>\n"
                            "    <attachment path=\"\" type=\"zip\"/>\n"
                            "  </attachments>\n"
                            "</EMail>\n";

// The reply address is empty, so the one in the template has to be cleared and not kept. The
// subject holds the characters that XML must escape, and the path has a blank.
const MailXmlValues Values { "von@example.org", "", "an@example.org", "Export <1> & \"2\"", "anbei...",
    "/tmp/a b.zip" };

TEST(MailXml, TheTemplateIsFilledWithFullNodes)
{
    QByteArray xml;
    QString error;
    ASSERT_TRUE(fillMailXml(Template, Values, xml, error)) << error.toStdString();
    // Compared byte for byte. The indentation grows from two to four blanks per level, empty
    // elements such as smtp get a closing tag, and the comment and the unknown element survive.
    // The attachment keeps its type, while its path is written anew behind it.
    EXPECT_EQ(xml,
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<EMail version=\"2\">\n"
                   "    <!-- Vorlage -->\n"
                   "    <from>von@example.org</from>\n"
                   "    <replyto></replyto>\n"
                   "    <to>an@example.org</to>\n"
                   "    <subject>Export &lt;1&gt; &amp; &quot;2&quot;</subject>\n"
                   "    <body>anbei...</body>\n"
                   "    <smtp host=\"mail.example.org\"></smtp>\n"
                   "    <attachments>\n"
                   "        <attachment type=\"zip\" path=\"/tmp/a b.zip\"></attachment>\n"
                   "    </attachments>\n"
                   "</EMail>\n"));
}

TEST(MailXml, ATemplateWithoutTheMailElementsIsRefused)
{
    // In order: a wrong root, no attachment inside attachments, no replyto, and all elements one
    // level too deep. Each is well-formed XML, which is why the error text stays empty and only
    // the result tells of the refusal.
    const QList<QByteArray> templates = {
        "<mail><from/><replyto/><to/><subject/><body/><attachments><attachment/></attachments></mail>",
        "<email><from/><replyto/><to/><subject/><body/><attachments/></email>",
        "<email><from/><to/><subject/><body/><attachments><attachment/></attachments></email>",
        "<email><x><from/><replyto/><to/><subject/><body/><attachments><attachment/></attachments></x></email>",
    };
    for (const QByteArray &text : templates) {
        QByteArray xml;
        QString error;
        EXPECT_FALSE(fillMailXml(text, Values, xml, error)) << text.constData();
        EXPECT_EQ(error, QString());
        EXPECT_EQ(xml, QByteArray());
    }
    QByteArray xml;
    QString error;
    // Here the parser itself fails on the unclosed from element, and only then is there an error
    // text. Callers can tell a broken template from an unsuitable one by it.
    EXPECT_FALSE(fillMailXml("<email><from></email>", Values, xml, error));
    EXPECT_FALSE(error.isEmpty());
}

// TMPDIR points to the test's own folder, so the mail files are created there and vanish with it.
// The order of the members matters: tmp is built from dir, and it restores the environment before
// dir is removed.
class CopyMail2XmlTest : public ::testing::Test {
protected:
    // The message shared by all failures of a template. It names the template's path, so the tests
    // can check that the right file is blamed.
    QString failedText(const QString &templ) const
    {
        return "copyMail2XML: Ein unerwarteter Fehler in der XML Komponente ist aufgetreten.\r\nDie EMail-Vorlage "
            + templ + " ist wahrscheinlich ungültig.";
    }

    QTemporaryDir dir;
    ScopedEnv tmp { "TMPDIR", QFile::encodeName(dir.path()) };
    InstalledScriptedIO io;
};

TEST_F(CopyMail2XmlTest, TheMailFileIsANewXmlFileInTheTemporaryFolder)
{
    writeFile(dir.filePath("vorlage.xml"), Template);
    // A name left over from before must be replaced, not used as the target.
    QString xmlFile = "alter Name";
    ASSERT_TRUE(copyMail2XML(xmlFile, dir.filePath("vorlage.xml"), Values.From, Values.To, Values.Subject, Values.Body,
        Values.Attachment, Values.ReplyTo));
    EXPECT_TRUE(xmlFile.startsWith(GetTempDir())) << xmlFile.toStdString();
    EXPECT_TRUE(xmlFile.endsWith(".xml"));
    EXPECT_TRUE(readFile(xmlFile).contains("<replyto></replyto>"));
    // The result must have no read bit for group or others, whatever the template's own
    // permissions are.
    EXPECT_EQ(QFileInfo(xmlFile).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(io.messages().size(), 0);
}

TEST_F(CopyMail2XmlTest, AnInvalidTemplateIsNamedAndItsXmlErrorRaised)
{
    // Well-formed but without the mail elements: the message and false, no exception, and the file
    // name stays empty.
    writeFile(dir.filePath("falsch.xml"), "<mail/>");
    QString xmlFile;
    EXPECT_FALSE(copyMail2XML(xmlFile, dir.filePath("falsch.xml"), "a", "b", "c", "d", "e", "f"));
    EXPECT_EQ(xmlFile, QString());
    EXPECT_EQ(io.texts("Error"), QStringList({ failedText(dir.filePath("falsch.xml")) }));

    // Messages add up in io, so it is cleared before each further case. This template breaks off
    // in the middle, and the same message is followed by an exception.
    io.clear();
    writeFile(dir.filePath("kaputt.xml"), "<email><from>");
    EXPECT_THROW(copyMail2XML(xmlFile, dir.filePath("kaputt.xml"), "a", "b", "c", "d", "e", "f"), EovkException);
    EXPECT_EQ(io.texts("Error"), QStringList({ failedText(dir.filePath("kaputt.xml")) }));

    io.clear();
    EXPECT_FALSE(copyMail2XML(xmlFile, dir.filePath("fehlt.xml"), "a", "b", "c", "d", "e", "f"));
    // A missing template gives two messages, first the file that was not found, then the general
    // one. Like the unsuitable template it ends with false and not with an exception.
    EXPECT_EQ(io.texts("Error"),
        QStringList({ "Die Datei " + dir.filePath("fehlt.xml") + " wurde nicht gefunden.",
            failedText(dir.filePath("fehlt.xml")) }));
}

} // namespace
