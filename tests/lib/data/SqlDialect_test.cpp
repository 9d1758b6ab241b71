// The dialect sections kept or commented out per server and main version, and the portable names.
#include "lib/data/SqlDialect.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"

#include <gtest/gtest.h>

namespace {

// Every marker of every section, so that each row of the table shows what happens to all of them.
const QString AllSections = QStringLiteral("a ::sql:: s|b ::sql2000_begin::x::sql2000_end:: c ::sql2005_begin::y"
                                           "::sql2005_end:: d ::ORA::o|e ::ora9_begin::p::ora9_end:: f "
                                           "::Ora10_Begin::q::ora10_END::");

TEST(SqlDialect, SectionsAreKeptOrCommentedOutPerServerAndMainVersion)
{
    struct Case {
        SqlDialectKind kind;
        const char *version;
        const char *expected;
    };
    // The version picks among the sections of the same server. Oracle 11 and an empty version both
    // take the ora10 section, Oracle 9 the ora9 one. For SQL Server 10 neither the 2000 nor the
    // 2005 section is touched, so their markers stay in the text, while the Oracle sections are
    // still commented out.
    const Case cases[] = {
        { SqlDialectKind::SqlServer, "8", "a  s|b x c /*y*/ d --o|e /*p*/ f /*q*/" },
        { SqlDialectKind::SqlServer, "9", "a  s|b /*x*/ c y d --o|e /*p*/ f /*q*/" },
        { SqlDialectKind::SqlServer, "10",
            "a  s|b ::sql2000_begin::x::sql2000_end:: c ::sql2005_begin::y::sql2005_end:: d --o|e /*p*/ f /*q*/" },
        { SqlDialectKind::Oracle, "9", "a -- s|b /*x*/ c /*y*/ d o|e p f /*q*/" },
        { SqlDialectKind::Oracle, "11", "a -- s|b /*x*/ c /*y*/ d o|e /*p*/ f q" },
        { SqlDialectKind::Oracle, "", "a -- s|b /*x*/ c /*y*/ d o|e /*p*/ f q" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            applyDialectSections(AllSections, c.kind, QString::fromLatin1(c.version)), QString::fromLatin1(c.expected))
            << "main version " << c.version;
}

// Without a connection the server and version come from the context, so the parameter has to be
// set before the call. With version 11 the column 2 stays and ", 3" ends up in a comment.
TEST(SqlDialect, OurConnectionTakesTheOracleSectionsOfTheMainVersionInTheContext)
{
    ScopedHost host;
    host->setGloParam(QStringLiteral("GloDBVersionMain"), QStringLiteral("11"));
    QString sql = QStringLiteral("select 1 ::ora10_begin::, 2::ora10_end:: ::ora9_begin::, 3::ora9_end:: from dual "
                                 "::sql:: with (nolock)\r\nwhere 1 = 1");
    // The statement is changed in place. The "--" put before "with (nolock)" ends at the line
    // break, so the where on the next line stays in force.
    sql_dialect_sections(nullptr, sql);
    EXPECT_EQ(sql, "select 1 , 2 /*, 3*/ from dual -- with (nolock)\r\nwhere 1 = 1");
}

// Names are replaced as whole words outside literals: my_sysdate and 'sysdate' stay, x.sysdate is
// changed after its dot.
TEST(SqlDialect, PortableNamesTakeTheFormOfTheServer)
{
    struct Case {
        const char *sql;
        const char *oracle;
        const char *sqlServer;
    };
    // On Oracle a sys_guid() already inside rawtohex is not wrapped a second time; on SQL Server
    // the inner call is replaced all the same. The marker ::SYS_GUID:: differs from the plain call
    // there: it becomes a bare newID() and keeps the hyphens.
    const Case cases[] = {
        { "select sys_guid() from dual", "select rawtohex(sys_guid()) from dual",
            "select replace( newID(), '-', '' ) from dual" },
        { "select RAWTOHEX(SYS_GUID()), sys_guid() from dual",
            "select RAWTOHEX(SYS_GUID()), rawtohex(sys_guid()) from dual",
            "select RAWTOHEX(replace( newID(), '-', '' )), replace( newID(), '-', '' ) from dual" },
        { "select 'sys_guid()' from dual", "select 'sys_guid()' from dual", "select 'sys_guid()' from dual" },
        { "insert into t (id) values (::SYS_GUID::)", "insert into t (id) values (rawtohex(sys_guid()))",
            "insert into t (id) values (newID())" },
        { "select sysDate, my_sysdate, 'sysdate' from dual", "select sysDate, my_sysdate, 'sysdate' from dual",
            "select getDate(), my_sysdate, 'sysdate' from dual" },
        { "select x.sysdate|sysdate", "select x.sysdate|sysdate", "select x.getDate()|getDate()" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            replacePortableNames(QString::fromLatin1(c.sql), SqlDialectKind::Oracle), QString::fromLatin1(c.oracle));
        EXPECT_EQ(replacePortableNames(QString::fromLatin1(c.sql), SqlDialectKind::SqlServer),
            QString::fromLatin1(c.sqlServer));
    }
}

} // namespace
