// The match field of the filter dialog on the cluster: a multi-select value shows its display texts, "values"
// reads further fields through the lookup text, a modifier copies one of them ("::val2::"), a match narrows the
// selection by the dialog's input, a failed match clears the field, a text taken without a record stays shown, also
// where it was typed over a record picked before, and a field without editor is chosen by its button.
#include "lib/filters/DynamicMatchEdit.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/filters/FilterLookupText.h"
#include "lib/filters/FilterModel.h"
#include "lib/filters/MatcheditFrame.h"
#include "lib/filters/PropertyStorerXML.h"
#include "lib/filters/StringFilterCriteria.h"
#include "lib/filters/ovkFilterConnection.h"
#include "lib/selection/ovkMatchEdit.h"
#include "tests/lib/selection/MatchFixture.h"
#include "tests/support/ShownTip.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class DynamicMatchEditTest : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_ort (sid integer, code varchar(20), bez varchar(60), kreis varchar(20),"
                       " deleted integer);"
                       "INSERT INTO t_ort VALUES (1, 'KI', 'Kiel', 'KI', 0), (2, 'HU', 'Husum', 'NF', 0),"
                       " (3, 'HE', 'Heide', 'HEI', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        form.resize(500, 200);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TDynamicMatchEdit *make(const char *name, const QString &multi)
    {
        auto *edit = new TDynamicMatchEdit(&form, QString::fromLatin1(name), QStringLiteral("Ort"), QString(),
            conn.get(), multi, false, true, QString(), &form);
        TMatchControl &mc = *edit->matchControl();
        mc.RefTableName = QStringLiteral("t_ort");
        mc.SearchField = QStringLiteral("BEZ");
        mc.FieldList = QStringLiteral("CODE;BEZ");
        mc.ResultFields = QStringLiteral("SID");
        mc.DisplayFields = QStringLiteral("BEZ");
        mc.SetFilterFB = false;
        list.addDynamicControl(edit);
        edit->CustomEventHandler = [this](TDynamicControl *sender) { calls << sender->ControlName(); };
        return edit;
    }

    // A criterion "Ort" on the column ort, linked to the edit as the filter dialog links them; shown and accepting
    // texts without a match.
    TStringFilterCriteria *linkedOrt(TDynamicMatchEdit *edit)
    {
        auto *ort = new TStringFilterCriteria(QStringLiteral("Ort"), QStringLiteral("ort"), QString());
        ort->FGroupDescription = QStringLiteral("Betrieb");
        ort->FFilterDescription = QStringLiteral("Ort");
        model.addFilterCriteria(ort);
        edit->setAcceptNoMatch(true);
        edit->setVisible(true);
        links.addFilterControlLink(ort, edit);
        edit->CustomEventHandler = [this](TDynamicControl *sender) { links.syncFilterCriterias(sender); };
        return ort;
    }

    QWidget form;
    TDynamicControlList list;
    QStringList calls;
    TFilterModel model { QStringLiteral("newFilter") };
    TFilterConnection links { &model };
};

TEST_F(DynamicMatchEditTest, AMultiSelectValueShowsItsDisplayTexts)
{
    TDynamicMatchEdit *edit = make("Fa01.Orte", QStringLiteral("ort_sid = ::sid::"));
    EXPECT_TRUE(edit->matchControl()->MultiSelActive);
    EXPECT_EQ(edit->matchControl()->MultiSelFieldName, "deleted");
    EXPECT_EQ(edit->frame()->objectName(), "matcheditOrte");
    edit->setProperty(QStringLiteral("value"), QStringLiteral("1;2"));
    EXPECT_EQ(edit->frame()->Text(), "Kiel,Husum");
    EXPECT_EQ(shownTip(edit->frame()->ed1->toolTip()), "Kiel\nHusum");
    EXPECT_EQ(edit->getProperty(QStringLiteral("value")).toString(), "1;2");
    EXPECT_TRUE(calls.isEmpty()) << "writing the value by program calls no handler";
}

// The names come from the records: a tag in one is text of the tip, not markup that hides the rest or loads the file
// an image names.
TEST_F(DynamicMatchEditTest, TheTipShowsTheDisplayTextsAsTheyAre)
{
    db->exec(QStringLiteral("INSERT INTO t_ort VALUES (9, 'TG', 'Heide nr<b und nr>5 <!-- alt', 'X', 0)"));
    TDynamicMatchEdit *edit = make("Fa01.Orte", QStringLiteral("ort_sid = ::sid::"));
    edit->setProperty(QStringLiteral("value"), QStringLiteral("9;1"));
    EXPECT_EQ(shownTip(edit->frame()->ed1->toolTip()), "Heide nr<b und nr>5 <!-- alt\nKiel");
    db->exec(QStringLiteral("DELETE FROM t_ort WHERE sid = 9"));
}

TEST_F(DynamicMatchEditTest, ValuesByTheLookupTextAndAModifierTakingOne)
{
    TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
    auto *kreis = new TDynamicEdit(&form, QStringLiteral("Fa01.Kreis"), QString(), &form);
    list.addDynamicControl(kreis);
    edit->setMatchDef(QStringLiteral("t_ort;;sid;code;kreis"));
    edit->addPropertyModifier(QStringLiteral("Kreis.value=::val2::"), &form, conn.get(), nullptr, QString());
    EXPECT_EQ(edit->getProperty(QStringLiteral("values")).toString(), "") << "no result yet";
    EXPECT_EQ(lookupByText(conn.get(), QStringLiteral("t_ort;;sid"), QStringLiteral("1")), "");

    // Typed and matched through the frame, as a clerk does.
    edit->frame()->ed1->setFocus();
    QTest::keyClicks(edit->frame()->ed1, QStringLiteral("hus"));
    calls.clear();
    QTest::keyClick(edit->frame()->ed1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(edit->MatchOk);
    EXPECT_EQ(edit->frame()->Text(), "Husum");
    EXPECT_EQ(edit->getProperty(QStringLiteral("values")).toString(), "HU;NF");
    EXPECT_EQ(kreis->getProperty(QStringLiteral("value")).toString(), "NF");
    EXPECT_TRUE(calls.contains(QStringLiteral("Fa01.Ort"))) << "the handler saw the match";

    // Nothing found: cleared.
    edit->frame()->ed1->selectAll();
    QTest::keyClicks(edit->frame()->ed1, QStringLiteral("xyz"));
    QTest::keyClick(edit->frame()->ed1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(edit->MatchOk);
    EXPECT_EQ(edit->frame()->Text(), "");
    EXPECT_TRUE(edit->isEmpty());
}

TEST_F(DynamicMatchEditTest, TheStoredInputRestoresAChoiceOrTheTypedText)
{
    TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
    edit->setProperty(QStringLiteral("value"), QStringLiteral("2"));
    TPropertyStorerXML store(&list);
    const QString xml = store.XMLPropertyStore();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Fa01.Ort classname=\"TDynamicMatchEdit\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<value>2</value>")));
    edit->setProperty(QStringLiteral("value"), QString());
    edit->MatchOk = false;
    calls.clear();
    store.setXMLPropertyStore(xml);
    EXPECT_EQ(edit->getProperty(QStringLiteral("value")).toString(), "2");
    EXPECT_TRUE(edit->MatchOk);
    EXPECT_EQ(calls, QStringList { QStringLiteral("Fa01.Ort") });

    store.setXMLPropertyStore(
        QStringLiteral("<dynamiccontrols_property_store><Fa01.Ort classname=\"TDynamicMatchEdit\">"
                       "<enabled>True</enabled><visible>True</visible><value></value>"
                       "<text>Neuort</text></Fa01.Ort></dynamiccontrols_property_store>"));
    EXPECT_EQ(edit->frame()->Text(), "Neuort");
}

TEST_F(DynamicMatchEditTest, TheDialogsInputNarrowsTheSelectionAsData)
{
    const struct {
        const char *kreis;
        const char *found;
    } cases[] = {
        { "NF", "Husum" },
        { "x' OR kreis = 'NF", "" },
        { "N'F", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kreis);
        TFilterModel model(QStringLiteral("newFilter"));
        auto kreis = std::make_unique<TStringFilterCriteria>(QStringLiteral("Fa01.Kreis"), QString(), QString());
        kreis->FFilterGroupName = QStringLiteral("Fa01");
        kreis->FCaseSensitive = true;
        kreis->FValue = QString::fromUtf8(c.kreis);
        model.addFilterCriteria(kreis.release());
        TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
        edit->FilterModel = &model;
        edit->MatchFilterSql = QStringLiteral("kreis = '::Fa01.Kreis::'");

        edit->frame()->ed1->setFocus();
        QTest::keyClicks(edit->frame()->ed1, QStringLiteral("h"));
        QTest::keyClick(edit->frame()->ed1, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(edit->frame()->Text(), QString::fromUtf8(c.found));
        EXPECT_TRUE(sqlErrors.isEmpty()) << (sqlErrors.isEmpty() ? "" : sqlErrors.first().text.toStdString());
        sqlErrors.clear();
        list.clear();
    }
}

// A text taken without a record (none matches it) is the field's value and its criterion's: it stays shown, and the
// filter description names it, instead of a lookup of the text as a record's key leaving the field empty.
TEST_F(DynamicMatchEditTest, ATextTakenWithoutARecordStaysShownAndDescribed)
{
    TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
    TStringFilterCriteria *ort = linkedOrt(edit);

    edit->frame()->ed1->setFocus();
    QTest::keyClicks(edit->frame()->ed1, QStringLiteral("Neuort"));
    QTest::keyClick(edit->frame()->ed1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(edit->getProperty(QStringLiteral("value")).toString(), "Neuort");
    EXPECT_EQ(edit->frame()->Text(), "Neuort");
    EXPECT_EQ(ort->getDescription(), "Betrieb;Ort;Neuort");
    EXPECT_TRUE(sqlErrors.isEmpty());
}

// A text typed over a picked record and left, taken as it is without a match, is the field's value and its
// criterion's: the record picked before no longer counts, neither in the condition nor in the stored input.
TEST_F(DynamicMatchEditTest, ATextTypedOverAPickedRecordAndTakenWithoutAMatchReplacesIt)
{
    TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
    TStringFilterCriteria *ort = linkedOrt(edit);
    ort->FAltSqlText = QStringLiteral("ort_sid = ::VALUE::");
    auto *other = new QLineEdit(&form);
    other->move(0, 100);
    other->show();

    edit->frame()->ed1->setFocus();
    QTest::keyClicks(edit->frame()->ed1, QStringLiteral("hus"));
    QTest::keyClick(edit->frame()->ed1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(model.getCompleteSqltext().simplified(), "( ( ort_sid = 2 ) )");

    edit->frame()->ed1->setFocus();
    edit->frame()->ed1->selectAll();
    QTest::keyClicks(edit->frame()->ed1, QStringLiteral("Kiel"));
    other->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(edit->frame()->Text(), "Kiel");
    EXPECT_FALSE(edit->MatchOk);
    EXPECT_EQ(edit->getProperty(QStringLiteral("value")).toString(), "");
    EXPECT_EQ(model.getCompleteSqltext().simplified(), "( ( <:upper(CAST(ort AS text)):> LIKE 'KIEL%' ) )");
    EXPECT_EQ(ort->getDescription(), "Betrieb;Ort;Kiel");
    const QString xml = TPropertyStorerXML(&list).XMLPropertyStore();
    EXPECT_TRUE(xml.contains(QStringLiteral("<value></value><text>Kiel</text>"))) << xml.toStdString();
    EXPECT_TRUE(sqlErrors.isEmpty());
}

TEST_F(DynamicMatchEditTest, EnabledAndEditEnabled)
{
    TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
    edit->setEditEnabled(false);
    edit->setEnabled(true);
    EXPECT_TRUE(edit->frame()->btn1->isEnabled());
    EXPECT_FALSE(edit->frame()->ed1->isEnabled());
    edit->setEditEnabled(true);
    edit->setEnabled(false);
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(edit->frame()->ed1->isEnabled());
}

// A field whose editor is switched off (match_disableeditor) is chosen by its caption button: the edit opens for
// that selection and is switched off again afterwards.
TEST_F(DynamicMatchEditTest, AFieldWithoutEditorIsChosenByItsButton)
{
    TDynamicMatchEdit *edit = make("Fa01.Ort", QString());
    edit->matchControl()->ForceDialog = true;
    edit->setEditEnabled(false);
    dialog.choose = [](TovkDatasource &rows) { rows.LocateField(QStringLiteral("SID"), QStringLiteral("2")); };
    QTest::mouseClick(edit->frame()->btn1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialog.shown.size(), 1);
    EXPECT_EQ(edit->getProperty(QStringLiteral("value")).toString(), "2");
    EXPECT_EQ(edit->frame()->Text(), "Husum");
    EXPECT_TRUE(edit->MatchOk);
    EXPECT_FALSE(edit->frame()->ed1->isEnabled()) << "switched off again";
}

} // namespace
