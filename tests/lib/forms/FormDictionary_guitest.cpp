// The form dictionary on the real cluster: rules for plain and frame-qualified control names, their colours kept
// across forced re-reads, the switch that turns the dictionary off, and the description of the focused field.
#include "lib/controls/ComponentFinding.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/forms/ovkStdForm.h"
#include "tests/lib/forms/StdFormDatabase.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Runs a form with known controls against rule rows in a test database. The constructor builds the
// cases a rule name must tell apart: plain edits, the same name inside a frame, a field four
// frames deep, a quote in a name and a field with no name. Reading the rules sorts the controls
// into lists, and a separate check call then applies colours, visibility and enabling, so tests
// call s0141Init before alCheckS0141. The database is shared by the whole suite, while form and
// globals are new for each test.
class TfrmDict : public TfrmovkStdForm {
public:
    using TfrmovkStdForm::alCheckS0141;
    using TfrmovkStdForm::s0141Init;

    explicit TfrmDict()
    {
        setObjectName(QStringLiteral("frmDict"));
        for (const char *name : { "edName", "edVorname", "edPlz", "edOrt", "ed'x" })
            edit(this, name);
        auto *address = new TFrame(this);
        address->setObjectName(QStringLiteral("frAdresse"));
        // Bears the same object name as the form's own edOrt, so only the frame prefix in a rule
        // can tell the two apart.
        frameOrt = edit(address, "edOrt");
        // Four frames deep: only the three inner ones name the field.
        QWidget *parent = this;
        for (const char *name : { "frA", "frB", "frC", "frD" }) {
            auto *frame = new TFrame(parent);
            frame->setObjectName(QString::fromLatin1(name));
            parent = frame;
        }
        deep = edit(parent, "edTief");
        auto *unnamed = new QWidget(this);
        nameless = new QLineEdit(unnamed);
    }

    QLineEdit *edit(QWidget *parent, const char *name)
    {
        auto *e = new TovkEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    }
    // The search also goes down into frames, but Qt prefers the match nearest the form, so "edOrt"
    // gives the form's own edit and not the one in frAdresse.
    QLineEdit *named(const char *name) const { return findChild<QLineEdit *>(QString::fromLatin1(name)); }

    QLineEdit *frameOrt = nullptr;
    QLineEdit *deep = nullptr;
    QLineEdit *nameless = nullptr;
};

constexpr TColor Desired = 0x00FFFF;
constexpr TColor Mandatory = 0x0000FF;

class FormDictionary : public StdFormDatabase {
protected:
    static void SetUpTestSuite()
    {
        // As the tests expect it, pflicht_modus 2 puts a control in the mandatory list, 1 in the
        // desired list and 0 in neither; visible_modus 0 hides and -1 disables. Row 2 spells the
        // form name in capitals and must still match. Row 7 contradicts it for the same control
        // name but belongs to another form, so it must have no effect.
        createDatabase("INSERT INTO vis_s0141 (sid, form_name, ctrl_name, pflicht_modus, visible_modus, ctrl_caption, "
                       "bem) VALUES "
                       "(1, 'frmDict', 'edName', 2, 1, 'Name', NULL),"
                       "(2, 'FRMDICT', 'edVorname', 1, 1, 'Vorname', ''),"
                       "(4, 'frmDict', 'edPlz', 0, -1, 'PLZ', NULL),"
                       "(5, 'frmDict', 'edFehlt', 2, 1, 'Fehlt', NULL),"
                       "(6, 'frmDict', 'frB.frC.frD.edTief', 0, 1, 'Tief', 'Drei Rahmen'),"
                       "(7, 'frmAnders', 'edVorname', 2, 0, 'Vorname', 'anders')");
        db->exec(QStringLiteral("INSERT INTO vis_s0141 (sid, form_name, ctrl_name, pflicht_modus, visible_modus, "
                                "ctrl_caption, bem) VALUES (3, 'frmDict', 'frAdresse.edOrt', 0, 0, 'Ort', "
                                "'Ort der Betriebsstätte')"));
    }
    void SetUp() override
    {
        StdFormDatabase::SetUp();
        setGlo("GloCheckFormularDictionary", QStringLiteral("1"));
        // The colours are stored as decimal text: 0x00FFFF becomes "65535" and 0x0000FF becomes
        // "255".
        setGlo("GloSollColor", QString::number(Desired));
        setGlo("GloPflichtColor", QString::number(Mandatory));
        setGlo("GloObjFormname", QStringLiteral("frmDict"));
    }

    static QStringList names(const QList<QPointer<QWidget>> &List)
    {
        QStringList result;
        // Only the direct parent is put in front, so a control several frames deep would show just
        // its innermost frame. The entries must still be alive, as the pointers are used without a
        // check.
        for (const QWidget *w : List)
            result << (isFrame(w->parentWidget()) ? w->parentWidget()->objectName() + u'.' : QString())
                    + w->objectName();
        return result;
    }

    bool enabled(const char *name) const
    {
        // The cast holds because every edit that has a name was made by edit() as a TovkEdit.
        return static_cast<TovkEdit *>(form.named(name))->EditControl()->CtrlEnabled();
    }

    // Built together with the fixture, before SetUp has set the connection and the globals, so its
    // constructor must not depend on them.
    TfrmDict form;
};

TEST_F(FormDictionary, theRulesNameControlsOfTheFormAndOfItsFrames)
{
    form.s0141Init(false);
    EXPECT_TRUE(form.bIs0141Init);
    EXPECT_EQ(names(form.alControlsPColor), QStringList { QStringLiteral("edName") });
    EXPECT_EQ(names(form.alControlsSColor), QStringList { QStringLiteral("edVorname") });
    EXPECT_EQ(names(form.alControlsInVisible), QStringList { QStringLiteral("frAdresse.edOrt") });
    EXPECT_EQ(names(form.alControlsDisable), QStringList { QStringLiteral("edPlz") });
    // The rules for a control the form lacks and for a control two frames deep are skipped.
    EXPECT_EQ(form.alControlsAColor.size(), 4);
    // Until this call the rules are only sorted into lists; colours, hiding and disabling take
    // effect here.
    form.alCheckS0141();
    EXPECT_EQ(colorToRGB(ctrlGetColor(form.named("edName"))), Mandatory);
    EXPECT_EQ(colorToRGB(ctrlGetColor(form.named("edVorname"))), Desired);
    EXPECT_TRUE(form.frameOrt->isHidden());
    EXPECT_FALSE(form.named("edOrt")->isHidden()) << "the form's own edOrt";
    EXPECT_FALSE(enabled("edPlz"));
    EXPECT_TRUE(enabled("edName"));
}

TEST_F(FormDictionary, forcedReadsKeepTheColoursTheControlsHadBefore)
{
    QLineEdit *name = form.named("edName");
    const TColor original = colorToRGB(ctrlGetColor(name));
    form.s0141Init(false);
    form.alCheckS0141();
    form.s0141Init(true);
    EXPECT_EQ(colorToRGB(ctrlGetColor(name)), original);
    form.alCheckS0141();
    EXPECT_EQ(colorToRGB(ctrlGetColor(name)), Mandatory);
    // The second round catches a read that mistakes the rule's colour for the control's own: the
    // next line would then find Mandatory instead of the original.
    form.s0141Init(true);
    EXPECT_EQ(colorToRGB(ctrlGetColor(name)), original);
    // A forced read shows the hidden control again before the rules hide it anew.
    EXPECT_FALSE(form.frameOrt->isHidden());
}

TEST_F(FormDictionary, rulesAreReadOnceUnlessForced)
{
    form.s0141Init(false);
    db->exec(QStringLiteral("UPDATE vis_s0141 SET pflicht_modus = 1 WHERE sid = 1"));
    form.s0141Init(false);
    EXPECT_EQ(names(form.alControlsPColor), QStringList { QStringLiteral("edName") });
    form.s0141Init(true);
    EXPECT_TRUE(form.alControlsPColor.isEmpty());
    // Puts the row back, because the database is created once for the suite and other tests expect
    // edName to be mandatory.
    db->exec(QStringLiteral("UPDATE vis_s0141 SET pflicht_modus = 2 WHERE sid = 1"));
}

TEST_F(FormDictionary, aSwitchedOffDictionaryNeitherReadsNorApplies)
{
    form.s0141Init(false);
    const TColor original = colorToRGB(ctrlGetColor(form.named("edName")));
    // Switched off only after the rules were read: the lists are filled, yet the check must leave
    // the controls alone.
    setGlo("GloCheckFormularDictionary", QStringLiteral("0"));
    form.alCheckS0141();
    EXPECT_EQ(colorToRGB(ctrlGetColor(form.named("edName"))), original);
    EXPECT_TRUE(enabled("edPlz"));
    // A second form starts with no rules read, so even a forced read can be seen to do nothing
    // while the switch is off.
    TfrmDict other;
    other.s0141Init(true);
    EXPECT_FALSE(other.bIs0141Init);
    EXPECT_TRUE(other.alControlsAColor.isEmpty());
}

TEST_F(FormDictionary, theFocusedFieldsDescriptionComesFromItsRule)
{
    const QString noDescription = QStringLiteral("Für das aktuelle Eingabefeld wurde keine Beschreibung hinterlegt.");
    const QString noName = QStringLiteral("Für das aktuelle Eingabefeld wurde keine Beschreibung erstellt.");
    // An empty remark counts as none, so edVorname gets the message, and not the remark "anders"
    // of the other form's rule. The plain edOrt must not borrow the text of frAdresse.edOrt.
    const struct {
        QLineEdit *control;
        QString memo;
        QString info;
    } cases[] = {
        { form.frameOrt, QStringLiteral("Feldbeschreibung \"Ort\"|Ort der Betriebsstätte"), QString() },
        { form.deep, QStringLiteral("Feldbeschreibung \"Tief\"|Drei Rahmen"), QString() },
        { form.named("edVorname"), QString(), noDescription },
        { form.named("edOrt"), QString(), noDescription },
        // The name is bound: a quote in it is data.
        { form.named("ed'x"), QString(), noDescription },
        { form.nameless, QString(), noName },
    };
    for (const auto &c : cases) {
        memos.clear();
        io.clear();
        c.control->setFocus();
        // The form is never shown: focusWidget() gives the child that last called setFocus() even
        // in a window that is not active.
        ASSERT_EQ(form.focusWidget(), c.control);
        form.doManualContext();
        EXPECT_EQ(memos, c.memo.isEmpty() ? QStringList() : QStringList { c.memo })
            << c.control->objectName().toStdString();
        EXPECT_EQ(io.texts(QStringLiteral("Info")), c.info.isEmpty() ? QStringList() : QStringList { c.info })
            << c.control->objectName().toStdString();
    }
    EXPECT_TRUE(sqlErrors.isEmpty());
}

TEST_F(FormDictionary, altF1AndShiftF1ShowTheDescription)
{
    form.frameOrt->setFocus();
    for (const Qt::KeyboardModifier modifier : { Qt::AltModifier, Qt::ShiftModifier }) {
        memos.clear();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F1, modifier);
        QApplication::sendEvent(&form, &event);
        EXPECT_EQ(memos, QStringList { QStringLiteral("Feldbeschreibung \"Ort\"|Ort der Betriebsstätte") });
    }
}

} // namespace
