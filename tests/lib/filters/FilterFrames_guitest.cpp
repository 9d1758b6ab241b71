// The compare, date and match frames of the filter dialog as a clerk uses them, offscreen: the operator pick list,
// the value written blank, the single-date mode, the span dialog behind the date button, and the match frame's
// matches on Enter (the number pad's too) and on leaving (by Tab too), with the typed text named when nothing was
// found.
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/MatcheditFrame.h"
#include "lib/filters/frmTermin.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/foundation/qzvDates.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"
#include "tests/lib/selection/MatchFixture.h"
#include "tests/support/ModalDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Types the text as the keyboard sends it (umlauts included, which QTest::keyClicks does not map).
void typeKeys(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

class FrameWindow {
public:
    FrameWindow() { window.resize(400, 80); }
    // Shows the window and turns its event loop.
    void show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    QWidget window;
};

} // namespace

TEST(CompareFrame, OperatorsFromThePickListAndABlankValue)
{
    FrameWindow w;
    auto *frame = new TfCompareeditFrame(&w.window);
    w.show();
    EXPECT_EQ(frame->size(), QSize(274, 25));
    frame->resize(400, 25);
    EXPECT_EQ(frame->edValue->geometry().right(), 399) << "the value follows the right edge";
    EXPECT_EQ(frame->edOperator->geometry().right() + 2, frame->edValue->x());

    TMatchControl &pick = *frame->edOperator->MatchControl();
    EXPECT_EQ(pick.Title, "Vergleichsoperator");
    EXPECT_FALSE(pick.AcceptNoMatch);
    const QStringList texts { QString(), QStringLiteral("ist gleich"), QStringLiteral("ist größer"),
        QStringLiteral("ist größer gleich"), QStringLiteral("ist kleiner"), QStringLiteral("ist kleiner gleich"),
        QStringLiteral("ist ungleich") };
    for (int code = cotNoOperator; code <= cotNotequal; ++code) {
        frame->setOperatorType(TCompareOperatorType(code));
        EXPECT_EQ(frame->ovkOperator(), texts[code]) << code;
        EXPECT_EQ(frame->OperatorType(), code);
    }

    // Chosen by typing, as a clerk does.
    frame->edOperator->setFocus();
    frame->edOperator->selectAll();
    typeKeys(frame->edOperator, QStringLiteral("ist größer gleich"));
    QTest::keyClick(frame->edOperator, Qt::Key_Return);
    settle();
    EXPECT_EQ(frame->OperatorType(), cotGreaterThanOrEqual);

    int changes = 0;
    QObject::connect(frame, &TfCompareeditFrame::valueChanged, [&] { ++changes; });
    frame->setValue(QStringLiteral("1,5"));
    EXPECT_EQ(frame->Value(), "1,5");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(frame->OperatorType(), cotGreaterThanOrEqual);
    frame->setValue(QStringLiteral("-"));
    EXPECT_EQ(frame->Value(), "0");
    EXPECT_EQ(frame->OperatorType(), cotGreaterThanOrEqual) << "only a blank text clears the operator";
    frame->setValue(QStringLiteral("  "));
    EXPECT_EQ(frame->Value(), "0");
    EXPECT_EQ(frame->OperatorType(), cotNoOperator);
    EXPECT_EQ(frame->edOperator->Value(), "0");

    frame->setDynFrameEnabled(false);
    EXPECT_FALSE(frame->DynFrameEnabled());
    EXPECT_TRUE(frame->edOperator->isReadOnly());
    frame->setDynFrameEnabled(true);
    EXPECT_TRUE(frame->DynFrameEnabled());
}

TEST(DateFrame, SingleDateModeIgnoresTheToDate)
{
    FrameWindow w;
    auto *frame = new TfDateeditFrame(&w.window);
    w.show();
    frame->setSingleDateEditMode(true);
    EXPECT_TRUE(frame->edZRBis->isHidden());
    EXPECT_TRUE(frame->lblBis->isHidden());
    frame->setOvkZRVon(encodeDateTime(2011, 2, 1));
    frame->setOvkZRBis(encodeDateTime(2011, 3, 1));
    EXPECT_EQ(frame->edZRVon->text(), "01.02.2011");
    EXPECT_EQ(frame->ovkZRBis(), 0);
    frame->edZRVon->setText(QStringLiteral("kein Datum"));
    EXPECT_EQ(frame->ovkZRVon(), 0);
    frame->setSingleDateEditMode(false);
    frame->setOvkZRBis(encodeDateTime(2011, 3, 1));
    EXPECT_EQ(frame->edZRBis->text(), "01.03.2011");

    frame->resize(400, 25);
    EXPECT_EQ(frame->edZRBis->geometry().right(), 399);
    frame->setDynFrameEnabled(false);
    EXPECT_FALSE(frame->DynFrameEnabled());
    EXPECT_FALSE(frame->btn1->isEnabled());
}

TEST(DateFrame, TheButtonOpensTheSpanDialogWithAnOpenEnd)
{
    FrameWindow w;
    auto *frame = new TfDateeditFrame(&w.window);
    w.show();
    frame->edZRVon->setText(QStringLiteral("01.02.2011"));
    QString title;
    QString opened;
    onNextDialog([&](QDialog *dialog) {
        auto *termin = qobject_cast<TfrmTermin *>(dialog);
        ASSERT_NE(termin, nullptr);
        title = termin->windowTitle();
        const TovkZeitraumPtr value = termin->Zeitraum();
        opened
            = DateToStrDE(value->GetVon()) + (value->GetBis() == ZeitraumLeer ? QStringLiteral(" offen") : QString());
        termin->setZeitraum(*TovkZeitraum::Quartal(3, 2011, false));
        dialog->accept();
    });
    QTest::mouseClick(frame->btn1, Qt::LeftButton);
    settle();
    EXPECT_EQ(title, "Zeitraum festlegen");
    EXPECT_EQ(opened, "01.02.2011 offen");
    EXPECT_EQ(frame->edZRVon->text(), "01.07.2011");
    EXPECT_EQ(frame->edZRBis->text(), "30.09.2011");

    // Cancel leaves the dates; an open end empties its edit.
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    QTest::mouseClick(frame->btn1, Qt::LeftButton);
    settle();
    EXPECT_EQ(frame->edZRBis->text(), "30.09.2011");
    onNextDialog([](QDialog *dialog) {
        qobject_cast<TfrmTermin *>(dialog)->setZeitraum(
            *TovkZeitraum::Zeitraum(encodeDateTime(2011, 5, 1), ZeitraumLeer, false));
        dialog->accept();
    });
    QTest::mouseClick(frame->btn1, Qt::LeftButton);
    settle();
    EXPECT_EQ(frame->edZRVon->text(), "01.05.2011");
    EXPECT_EQ(frame->edZRBis->text(), "");
}

namespace {

class MatchFrameTest : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_ort (sid integer, code varchar(20), bez varchar(60), deleted integer);"
                       "INSERT INTO t_ort VALUES (1, 'KI', 'Kiel', 0), (2, 'HU', 'Husum', 0), (3, 'HE', 'Heide', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        frame = new TfMatcheditFrame(&w.window);
        other = new QLineEdit(&w.window);
        other->move(0, 40);
        frame->setOvkCaptionLabel(QStringLiteral("Ort"));
        frame->setConnection(conn.get());
        TMatchControl &mc = *frame->MatchControl();
        mc.RefTableName = QStringLiteral("t_ort");
        mc.SearchField = QStringLiteral("BEZ");
        mc.FieldList = QStringLiteral("CODE;BEZ");
        mc.ResultFields = QStringLiteral("SID;BEZ");
        mc.DisplayFields = QStringLiteral("BEZ");
        mc.SetFilterFB = false;
        frame->OnBeforeMatch = [this](QObject *, TField *, TMatchControl *, int, bool &) { ++before; };
        frame->OnAfterMatch = [this](QObject *, TField *, TMatchControl *, int, bool &) { ++after; };
        w.show();
    }
    void type(const QString &text)
    {
        frame->ed1->setFocus();
        frame->ed1->selectAll();
        QTest::keyClicks(frame->ed1, text);
    }

    FrameWindow w;
    TfMatcheditFrame *frame = nullptr;
    QLineEdit *other = nullptr;
    int before = 0;
    int after = 0;
};

TEST_F(MatchFrameTest, EnterMatchesThroughTheFrame)
{
    EXPECT_FALSE(frame->ed1->button(0)->isVisible());
    type(QStringLiteral("kie"));
    QTest::keyClick(frame->ed1, Qt::Key_Return);
    settle();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(frame->matched());
    EXPECT_EQ(frame->ed1->Value(), "1");
    EXPECT_EQ(frame->Text(), "Kiel");
    EXPECT_TRUE(frame->MatchControl()->InaktivFilterEnabled);
    EXPECT_TRUE(dialog.shown.isEmpty());

    // Several rows: the dialog; F2 the same way.
    dialog.choose = [](TovkDatasource &rows) { rows.LocateField(QStringLiteral("SID"), QStringLiteral("2")); };
    type(QStringLiteral("h"));
    QTest::keyClick(frame->ed1, Qt::Key_F2);
    settle();
    EXPECT_EQ(dialog.shown, QStringList { QStringLiteral("h") });
    EXPECT_EQ(frame->ed1->Value(), "2");
    EXPECT_EQ(frame->Text(), "Husum");
}

// Enter and F2 move the focus to the caption button before they match: that leaving of the edit is the match under
// way, also while its selection dialog turns the event loop, and starts no second selection over the first.
TEST_F(MatchFrameTest, TheKeysOpenOneSelectionWhileItsDialogIsUp)
{
    dialog.choose = [](TovkDatasource &rows) {
        // The real dialog's modal loop runs what was queued before it came up.
        settle();
        rows.LocateField(QStringLiteral("SID"), QStringLiteral("3"));
    };
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_F2 }) {
        SCOPED_TRACE(QTest::toString(key));
        dialog.shown.clear();
        before = 0;
        type(QStringLiteral("h"));
        QTest::keyClick(frame->ed1, key);
        settle();
        EXPECT_EQ(dialog.shown, QStringList { QStringLiteral("h") });
        EXPECT_EQ(before, 1);
        EXPECT_EQ(frame->ed1->Value(), "3");
        EXPECT_EQ(frame->Text(), "Heide");
    }
}

// The Enter of the number pad is Enter: it matches through the frame and goes no further, where it would click the
// filter dialog's OK with the typed text unmatched.
TEST_F(MatchFrameTest, TheNumberPadsEnterMatchesAsReturnDoes)
{
    type(QStringLiteral("hei"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(frame->ed1, &enter);
    settle();
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(frame->matched());
    EXPECT_EQ(frame->ed1->Value(), "3");
    EXPECT_EQ(frame->Text(), "Heide");
}

// Tab leaves the edit as any other way of leaving it does: the edit's own match on Tab is cancelled, and the frame
// matches the changed text, also after a record was picked.
TEST_F(MatchFrameTest, TabOutOfAChangedEditMatchesThroughTheFrame)
{
    type(QStringLiteral("kie"));
    QTest::keyClick(frame->ed1, Qt::Key_Tab);
    settle();
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(frame->matched());
    EXPECT_EQ(frame->ed1->Value(), "1");
    EXPECT_EQ(frame->Text(), "Kiel");

    type(QStringLiteral("hus"));
    QTest::keyClick(frame->ed1, Qt::Key_Tab);
    settle();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(frame->ed1->Value(), "2");
    EXPECT_EQ(frame->Text(), "Husum");

    // Entered and left by Tab without a change: no match.
    frame->ed1->setFocus();
    QTest::keyClick(frame->ed1, Qt::Key_Tab);
    settle();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(frame->ed1->Value(), "2");
}

TEST_F(MatchFrameTest, ATextThatFindsNothingEmptiesTheEditAndIsNamedNextTime)
{
    type(QStringLiteral("xyz"));
    other->setFocus();
    settle();
    EXPECT_EQ(before, 1) << "leaving the changed edit matched once, through the frame";
    EXPECT_EQ(frame->Text(), "");
    EXPECT_EQ(frame->ed1->Value(), "-1");
    EXPECT_FALSE(frame->matched());
    EXPECT_EQ(frame->MatchControl()->NoRecordMessage, "Der Suchbegriff \"xyz\" wurde nicht gefunden.");

    // Accepting input without a match, leaving starts none and the text stays.
    frame->MatchControl()->AcceptNoMatch = true;
    int changes = 0;
    QObject::connect(frame, &TfMatcheditFrame::editChanged, [&] { ++changes; });
    type(QStringLiteral("Neuort"));
    changes = 0;
    other->setFocus();
    settle();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(frame->Text(), "Neuort");
    EXPECT_EQ(frame->ed1->Value(), "-1");
    EXPECT_GE(changes, 1);
}

TEST_F(MatchFrameTest, TheCaptionButtonMatchesAReadOnlyEditAndF8EmptiesIt)
{
    frame->ed1->setText(QStringLiteral("Heide"));
    frame->ed1->setReadOnly(true);
    QTest::mouseClick(frame->btn1, Qt::LeftButton);
    settle();
    EXPECT_EQ(frame->ed1->Value(), "3");
    EXPECT_TRUE(frame->ed1->isReadOnly()) << "read-only again after the match";
    frame->ed1->setFocus();
    QTest::keyClick(frame->ed1, Qt::Key_F8);
    EXPECT_EQ(frame->Text(), "");
    EXPECT_EQ(frame->ed1->Value(), "-1");

    frame->resize(500, 25);
    EXPECT_EQ(frame->ed1->geometry().right(), 500 - 4 - 1);
    frame->setOvkLeftEdit(120);
    EXPECT_EQ(frame->ovkLeftEdit(), 120);
    EXPECT_EQ(frame->ed1->geometry().right(), 500 - 4 - 1);
}

} // namespace
