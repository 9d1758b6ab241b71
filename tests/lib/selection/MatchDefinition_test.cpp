// Match definitions from files and from vis_s0104: sections, parents and templates, the placeholder of the record
// kind, the parameter conversions, saving back; and the faults a definition could once cause: a parent chain that
// returns to itself, a code that names a file outside the definition folder, a file name in another case.
#include "lib/selection/MatchDefinition.h"

#include "lib/foundation/ovkContext.h"
#include "platform/core/Exception.h"
#include "tests/lib/selection/MatchFixture.h"

#include <QBuffer>

namespace {

// Feeds match definitions to TovkMatchDefinition, as ini files written with writeDefinition or as
// string lists, and checks the sections, parents and conversions that come out. The later tests go
// through the fixture's control instead: they set a code or hand over parameter text and read the
// properties it fills. The rows of vis_s0104 are created once for the whole suite, and no test
// here changes them.
class MatchDefinitions : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // DUP and dup differ only in case, so a lookup that ignores case finds two rows for
        // either. WEG carries deleted = -2 and has to count as missing. Each doubled backslash
        // reaches PostgreSQL as a single one inside an E'' string, which turns it into a real line
        // break, so the parameters of TAB1 arrive as three lines.
        createDatabase("INSERT INTO vis_s0104 (sid, code, mc_params, mc_refsql, mc_pickitems, deleted) VALUES"
                       " (1, 'TAB1', E'RefTableName=vis_s0104\\r\\nFieldList=CODE;BEZ\\r\\nAcceptNoMatch=1',"
                       "  E'select * from vis_s0104 s where s.skz = ::MC_REFSKZ::', E'a;Alpha\\r\\nb;Beta', 0),"
                       " (2, 'DUP', 'Title=Eins', 'select 1', NULL, 0), (3, 'dup', 'Title=Zwei', 'select 2', NULL, 0),"
                       " (4, 'WEG', 'Title=Weg', 'select 3', NULL, -2);");
    }

    QStringList header(const QString &code, const QStringList &more = {}) const
    {
        // The entries of more follow directly, so whatever stands before their first section line,
        // such as parent=tpl or template=1, still belongs to [header].
        return QStringList { QStringLiteral("[header]"), QStringLiteral("alias=MatchDef"),
            QStringLiteral("code=") + code }
        + more;
    }
    // Static, so that lambdas without a capture can call it. An exception from the load passes
    // through to the caller, which is how the error tests see it.
    static std::unique_ptr<TovkMatchDefinition> loaded(const QString &code)
    {
        auto definition = std::make_unique<TovkMatchDefinition>();
        definition->LoadFromCodeFile(code);
        return definition;
    }
};

TEST_F(MatchDefinitions, AnIndentedParameterWithBlanksFillsThePlaceholderAndBlankSqlLinesAreDropped)
{
    writeDefinition(QStringLiteral("d1.ini"),
        header(QStringLiteral("d1"),
            { QStringLiteral("[params]"), QStringLiteral("   refskz = 12"), QStringLiteral("; refskz=99"),
                QStringLiteral("[refsql]"), QStringLiteral("select * from vis_x x"), QString(),
                QStringLiteral("where x.skz = ::mc_refskz::") }));
    TovkMatchDefinition definition;
    definition.LoadFromCodeFile(QStringLiteral("d1"));
    // Blanks around the name go, but the one after the equals sign stays in the list. The
    // commented line is kept as it is, yet its 99 does not reach the SQL.
    EXPECT_EQ(definition.Params(), (QStringList { QStringLiteral("refskz= 12"), QStringLiteral("; refskz=99") }));
    // The placeholder is written in small letters here and is still found, and its value goes in
    // without the leading blank: 12, not " 12".
    EXPECT_EQ(definition.Sql(),
        (QStringList { QStringLiteral("select * from vis_x x"), QStringLiteral("where x.skz = 12") }));
}

TEST_F(MatchDefinitions, ATemplateKeepsThePlaceholderAndItsChildFillsItWithItsOwnRecordKind)
{
    writeDefinition(QStringLiteral("tpl.ini"),
        header(QStringLiteral("tpl"),
            { QStringLiteral("template=1"), QStringLiteral("[params]"), QStringLiteral("FieldList=CODE;BEZ"),
                QStringLiteral("Title=Vorlage"), QStringLiteral("[refsql]"),
                QStringLiteral("select * from vis_x where skz = ::MC_REFSKZ::") }));
    // The child has no [refsql] of its own, so the template's SQL is taken over and filled with
    // the child's refskz, 3.
    writeDefinition(QStringLiteral("kind.ini"),
        header(QStringLiteral("kind"),
            { QStringLiteral("parent=tpl"), QStringLiteral("[params]"), QStringLiteral("refskz=3"),
                QStringLiteral("Title=Kind") }));
    EXPECT_TRUE(loaded(QStringLiteral("tpl"))->IsTemplate());
    EXPECT_EQ(loaded(QStringLiteral("tpl"))->Sql().join(u'|'), "select * from vis_x where skz = ::MC_REFSKZ::");
    const auto child = loaded(QStringLiteral("kind"));
    EXPECT_EQ(child->Sql().join(u'|'), "select * from vis_x where skz = 3");
    // The child's lines come first and win: its title hides the parent's "Vorlage", and only
    // fieldlist, which it lacks, is added from the parent. The names come out in small letters.
    EXPECT_EQ(child->Params(),
        (QStringList {
            QStringLiteral("refskz=3"), QStringLiteral("title=Kind"), QStringLiteral("fieldlist=CODE;BEZ") }));
}

TEST_F(MatchDefinitions, AChildWithItsOwnSqlKeepsIt)
{
    writeDefinition(QStringLiteral("p.ini"),
        header(QStringLiteral("p"), { QStringLiteral("[refsql]"), QStringLiteral("select 'parent' from dual") }));
    writeDefinition(QStringLiteral("c.ini"),
        header(QStringLiteral("c"),
            { QStringLiteral("parent=p"), QStringLiteral("[refsql]"), QStringLiteral("select 'child' from dual") }));
    // Only the child's statement may be left; the two are neither joined nor exchanged.
    EXPECT_EQ(loaded(QStringLiteral("c"))->Sql().join(u'|'), "select 'child' from dual");
}

TEST_F(MatchDefinitions, AParentChainThatReturnsIsAConfigurationErrorNamingTheChain)
{
    writeDefinition(QStringLiteral("a.ini"), header(QStringLiteral("a"), { QStringLiteral("parent=b") }));
    // The way back is written "A" while the first code was "a": the loop has to be noticed without
    // regard to case, and the message keeps each code as it was written.
    writeDefinition(QStringLiteral("b.ini"), header(QStringLiteral("b"), { QStringLiteral("parent=A") }));
    const QString message = exceptionMessageOfClass<ENoConfigFile>([] { loaded(QStringLiteral("a")); });
    EXPECT_TRUE(message.endsWith(QStringLiteral(": a -> b -> A"))) << message.toStdString();
}

// Codes come from the configuration: a place marker in one stays as it is, the depth stays the depth.
TEST_F(MatchDefinitions, AChainOfCodesWithAPlaceMarkerIsNamedAsItIs)
{
    // The definition is its own parent, so the chain is the shortest possible loop. If the message
    // were built by one QString::arg call after another, the %1 inside the code would be taken for
    // a marker and swallow the next value.
    writeDefinition(QStringLiteral("x%1.ini"), header(QStringLiteral("x%1"), { QStringLiteral("parent=x%1") }));
    EXPECT_EQ(exceptionMessageOfClass<ENoConfigFile>([] { loaded(QStringLiteral("x%1")); }),
        QStringLiteral("Die Match-Definition 'x%1' hat eine ungültige Vorlagenkette (Schleife oder tiefer als 16 "
                       "Stufen): x%1 -> x%1"));
}

TEST_F(MatchDefinitions, AParentChainDeeperThanSixteenIsAConfigurationError)
{
    // n0 to n16 each name the next one and n17 ends the chain: 18 definitions joined by 17 steps,
    // with no loop in them, so that only the depth can be the reason for the error.
    for (int i = 0; i < 17; ++i)
        writeDefinition(QStringLiteral("n%1.ini").arg(i),
            header(QStringLiteral("n%1").arg(i), { QStringLiteral("parent=n%1").arg(i + 1) }));
    writeDefinition(QStringLiteral("n17.ini"), header(QStringLiteral("n17")));
    const QString message = exceptionMessageOfClass<ENoConfigFile>([] { loaded(QStringLiteral("n0")); });
    EXPECT_TRUE(message.contains(QStringLiteral("n0 -> n1 -> "))) << message.toStdString();
    // Without its parent line n15 becomes the end: n0 to n15 are 16 definitions, which still load.
    writeDefinition(QStringLiteral("n15.ini"), header(QStringLiteral("n15")));
    EXPECT_NO_THROW(loaded(QStringLiteral("n0")));
}

TEST_F(MatchDefinitions, AFileWhoseHeaderNamesAnotherCodeIsRefused)
{
    writeDefinition(QStringLiteral("abc.ini"), header(QStringLiteral("abd")));
    const QString message = exceptionMessageOfClass<ENoConfigFile>([] { loaded(QStringLiteral("abc")); });
    // The message names the file with its full path, not the code that was asked for.
    EXPECT_EQ(message,
        QStringLiteral("Die Datei '%1' enthält keine gültigen Konfigurationsinformationen.")
            .arg(definitions.filePath(QStringLiteral("abc.ini"))));
}

TEST_F(MatchDefinitions, AMissingParentFileRaisesTheFileError)
{
    writeDefinition(QStringLiteral("waise.ini"), header(QStringLiteral("waise"), { QStringLiteral("parent=fehlt") }));
    // A file that is not there raises another class than one with wrong content: EFOpenError here,
    // ENoConfigFile for a loop or a foreign code.
    EXPECT_THROW(loaded(QStringLiteral("waise")), EFOpenError);
}

TEST_F(MatchDefinitions, FileNamesAreFoundWithoutRegardToCase)
{
    // Three spellings meet: Gross.INI on the disk, GROSS in the question and gross in the load. On
    // a case-sensitive file system a plain open would miss the file.
    writeDefinition(QStringLiteral("Gross.INI"), header(QStringLiteral("gross")));
    TovkMatchDefinition definition;
    EXPECT_TRUE(definition.CodeFileExists(QStringLiteral("GROSS")));
    EXPECT_NO_THROW(definition.LoadFromCodeFile(QStringLiteral("gross")));
}

TEST_F(MatchDefinitions, ACodeThatCouldLeaveTheFolderIsNeverAFileName)
{
    QDir(definitions.path()).mkdir(QStringLiteral("sub"));
    writeDefinition(QStringLiteral("sub/x.ini"), header(QStringLiteral("x")));
    // The same code also exists one folder above the configured one, so "../x" would reach a real
    // file if it were used as a path.
    writeDefinition(QStringLiteral("x.ini"), header(QStringLiteral("x")));
    host->setConfig(
        QStringLiteral("Developer"), QStringLiteral("MatchDefPath"), definitions.filePath(QStringLiteral("sub")));
    TovkMatchDefinition definition;
    for (const char *code : { "../x", "..", "sub/x", "sub\\x" })
        EXPECT_FALSE(definition.CodeFileExists(QString::fromLatin1(code))) << code;
    // The plain code is found, which shows that the refusals above do not come from a wrong
    // folder.
    EXPECT_TRUE(definition.CodeFileExists(QStringLiteral("x")));
}

TEST_F(MatchDefinitions, AFileInTheAnsiCodePageIsRead)
{
    // \xFC is the ü of the Windows code page. The literal is split after it because a hex escape
    // takes every hex digit that follows, and the f of "fung" is one.
    writeFile(definitions.filePath(QStringLiteral("ansi.ini")),
        "[header]\r\nalias=matchdef\r\ncode=ansi\r\nbez=Pr\xFC"
        "fung\r\n");
    EXPECT_EQ(loaded(QStringLiteral("ansi"))->Caption, "Prüfung");
}

TEST_F(MatchDefinitions, SavingWritesTheCurrentListsAndValuesIntoTheSourceLines)
{
    const QStringList source = header(QStringLiteral("rt"),
        { QString(), QStringLiteral("[params]"), QStringLiteral("; Kommentar"), QStringLiteral("Title = Alt"),
            QStringLiteral("ohne Gleich"), QStringLiteral("[refsql]"), QStringLiteral("select 1 from dual"),
            QStringLiteral("; alt"), QStringLiteral("[eigen]"), QStringLiteral("x=y") });
    TovkMatchDefinition definition;
    definition.LoadFromStringList(source);
    QStringList params = definition.Params();
    // The text searched for has to be in the form Params() returns, with the name in small letters
    // and the blank kept after the equals sign; otherwise nothing is replaced.
    params.replaceInStrings(QStringLiteral("title= Alt"), QStringLiteral("title=Neu"));
    definition.setParams(params);
    definition.setSql({ QStringLiteral("select 2 from dual") });
    QStringList saved;
    definition.SaveToStringList(saved);
    // The source lines lead: the name keeps its capital and the blank before the equals sign, and
    // only the value is new. The comment in [params] and the unknown section [eigen] stay, the
    // line without an equals sign is dropped, and the SQL section is replaced as a whole, with its
    // comment.
    EXPECT_EQ(saved,
        header(QStringLiteral("rt"),
            { QString(), QStringLiteral("[params]"), QStringLiteral("; Kommentar"), QStringLiteral("Title =Neu"),
                QStringLiteral("[refsql]"), QStringLiteral("select 2 from dual"), QStringLiteral("[eigen]"),
                QStringLiteral("x=y") }));
    TovkMatchDefinition again;
    again.LoadFromStringList(saved);
    EXPECT_EQ(again.Sql(), definition.Sql());
    EXPECT_EQ(again.Params(), definition.Params());
}

TEST_F(MatchDefinitions, AStreamRoundTripKeepsUmlauts)
{
    TovkMatchDefinition definition;
    definition.LoadFromStringList(header(QStringLiteral("s"), { QStringLiteral("bez=Größe") }));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    definition.SaveToStream(buffer);
    // Writing leaves the position at the end of the buffer; without going back the second
    // definition would read nothing.
    buffer.seek(0);
    TovkMatchDefinition again;
    again.LoadFromStream(buffer);
    EXPECT_EQ(again.Caption, "Größe");
}

TEST_F(MatchDefinitions, GetConfigPathWithoutContextRaises)
{
    // The context is moved away, not destroyed, and handed back at the end, since it belongs to
    // the fixture's surroundings. The test must not return in between, or the context would be
    // destroyed with the local pointer.
    std::unique_ptr<TovkContext> saved = std::move(GlobalContext);
    TovkMatchDefinition definition;
    EXPECT_EQ(exceptionMessageOfClass<ENoContext>([&definition] { definition.GetConfigPath(); }),
        "Kontext nicht gefunden, GetConfigPath kann nicht verwendet werden.");
    GlobalContext = std::move(saved);
}

// --- Applying a definition to a match control ------------------------------------------------------------------

TEST_F(MatchDefinitions, BooleanParametersAreTrueOnlyForALeadingOne)
{
    struct Case {
        const char *line;
        bool before;
        bool expected;
    };
    // The value before the call tells "set to false" from "left alone": "=true" turns true into
    // false, "= 1x" counts as one, while an empty value and a foreign key leave either state as it
    // was.
    for (const Case &c : { Case { "AcceptNoMatch=true", true, false }, Case { "AcceptNoMatch=1", false, true },
             Case { "acceptnomatch = 1x", false, true }, Case { "AcceptNoMatch=", true, true },
             Case { "AcceptNoMatch=", false, false }, Case { "Title=x", true, true } }) {
        control.AcceptNoMatch = c.before;
        control.matchLoadParams(QString::fromLatin1(c.line), QString(), QString(), QString());
        EXPECT_EQ(control.AcceptNoMatch, c.expected) << c.line;
    }
}

TEST_F(MatchDefinitions, ParametersSetTheirPropertiesAndTheResetKeysFallBack)
{
    // These four have no line in the parameters below. The first three have to fall back to their
    // defaults, the title has to stay.
    control.TreeListOpenMode = tlom_ExpandLevel2;
    control.CheckColumns = QStringLiteral("ALT");
    control.MatchStyleStr = QStringLiteral("DropDown");
    control.Title = QStringLiteral("bleibt");
    control.matchLoadParams(QStringLiteral("MultiDisplaySeparator=<space>-<space>\r\nRefSKZ=7\r\nFilter=x.a = 1\r\n"
                                           "SortModus=sortfield\r\nMultiSelable=0\r\nSearchField=\r\n"
                                           "MD_Filter=1\r\nShowDescription=0"),
        QStringLiteral("select 1\r\nfrom dual"), QStringLiteral("a;A"), QString());
    EXPECT_EQ(control.MultiDisplaySeparator, " - ");
    EXPECT_EQ(control.RefSKZ, 7);
    // Only the first equals sign separates name and value, so the filter keeps its own. It goes to
    // sMatchDefFilter and leaves the control's Filter alone.
    EXPECT_EQ(control.sMatchDefFilter, "x.a = 1");
    EXPECT_TRUE(control.Filter.isEmpty());
    EXPECT_EQ(control.SortModus, mtSort_SortField);
    EXPECT_TRUE(control.SearchField.isEmpty());
    EXPECT_TRUE(control.SetFilterMD);
    EXPECT_FALSE(control.ShowBeschreibung);
    EXPECT_EQ(control.TreeListOpenMode, tlom_None);
    EXPECT_TRUE(control.CheckColumns.isEmpty());
    EXPECT_TRUE(control.MatchStyleStr.isEmpty());
    EXPECT_EQ(control.Title, "bleibt");
    EXPECT_EQ(control.RefSQL, (QStringList { QStringLiteral("select 1"), QStringLiteral("from dual") }));
    EXPECT_EQ(control.PickItems(), QStringList { QStringLiteral("a;A") });
}

TEST_F(MatchDefinitions, ConversionsOfSortAndOpenModes)
{
    EXPECT_EQ(StrToMatchSortModus(QStringLiteral(" none ")), mtSort_None);
    // An unknown word is no error: sorting falls back to the search field, and the open mode, as
    // with "Level4" below, to none.
    EXPECT_EQ(StrToMatchSortModus(QStringLiteral("irgendwas")), mtSort_SearchField);
    EXPECT_EQ(MatchSortModusToStr(mtSort_SortField), "SortField");
    EXPECT_EQ(StrToTreeListOpenMode(QStringLiteral("fullexpanded")), tlom_ExpandFull);
    EXPECT_EQ(StrToTreeListOpenMode(QStringLiteral("Level4")), tlom_None);
    EXPECT_EQ(TreeListOpenModeToStr(tlom_None), "");
    EXPECT_EQ(TreeListOpenModeToStr(tlom_ShowFirstEntry), "FirstEntry");
}

// --- Resolving a code ---------------------------------------------------------------------------------------------

TEST_F(MatchDefinitions, AFileComesBeforeTheTableAndIsResolvedOnce)
{
    // The same code is also a row of the table, with other parameters; the title shows which of
    // the two was read.
    writeDefinition(QStringLiteral("tab1.ini"),
        header(QStringLiteral("tab1"), { QStringLiteral("[params]"), QStringLiteral("Title=aus Datei") }));
    int loadedCount = 0;
    control.OnMatchDefLoaded = [&loadedCount](TMatchControl *) { ++loadedCount; };
    control.setAAMatchDefDDCode(QStringLiteral("TAB1"));
    control.CheckMatchDef();
    control.CheckMatchDef();
    EXPECT_EQ(control.Title, "aus Datei");
    EXPECT_EQ(loadedCount, 1);
    // Setting the code again, even to the same text, makes the next CheckMatchDef load once more.
    control.setAAMatchDefDDCode(QStringLiteral("TAB1"));
    control.CheckMatchDef();
    EXPECT_EQ(loadedCount, 2);
}

TEST_F(MatchDefinitions, WithoutADefinitionFolderTheCodeIsLookedUpInTheTable)
{
    ScopedHost bare;
    control.setAAMatchDefDDCode(QStringLiteral("tab1"));
    control.CheckMatchDef();
    EXPECT_EQ(control.RefTableName, "vis_s0104");
    EXPECT_EQ(control.FieldList, "CODE;BEZ");
    EXPECT_TRUE(control.AcceptNoMatch);
    // TAB1 sets no RefSKZ, and the placeholder is still in the SQL after the code is resolved.
    EXPECT_EQ(control.RefSQL.join(u'|'), "select * from vis_s0104 s where s.skz = ::MC_REFSKZ::");
    EXPECT_EQ(control.PickItems(), (QStringList { QStringLiteral("a;Alpha"), QStringLiteral("b;Beta") }));
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(MatchDefinitions, ACodeStoredTwiceIsReportedAndLeavesTheSqlEmpty)
{
    // An old statement is set first, so that an empty RefSQL afterwards proves it was cleared.
    control.RefSQL = QStringList { QStringLiteral("select alt from dual") };
    control.setAAMatchDefDDCode(QStringLiteral("Dup"));
    control.CheckMatchDef();
    // The double blank belongs to the text: "eindeutig" is put between two fixed parts, and
    // without it the message reads "nicht  gefunden".
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("TMatchControl.CheckMatchDef : MatchDefinition nicht eindeutig  gefunden: Dup") });
    EXPECT_TRUE(control.RefSQL.isEmpty());
}

TEST_F(MatchDefinitions, ACodeMissingOrDeletedIsReportedWithoutEindeutig)
{
    // WEG exists but is deleted. "../tab1" is refused as a file name and then has no row in the
    // table either.
    for (const char *code : { "WEG", "../tab1" }) {
        io.clear();
        control.setAAMatchDefDDCode(QString::fromLatin1(code));
        control.CheckMatchDef();
        EXPECT_EQ(io.texts(QStringLiteral("Error")),
            QStringList { QStringLiteral("TMatchControl.CheckMatchDef : MatchDefinition nicht  gefunden: ")
                + QString::fromLatin1(code) });
    }
}

} // namespace
