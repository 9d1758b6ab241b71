// The time-span dialog as a clerk uses it, offscreen, with the clock standing still: opening with a value picks the
// way it is entered, the kinds, the relative input, the fixed periods, the navigator and the quick choices fill the
// dates, and ShowEditDlg takes the value over on OK only.
#include "lib/filters/DateNavigator.h"
#include "lib/filters/frmTermin.h"

#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvDates.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the date in the German order of the expected texts, while encodeDateTime wants the year
// first.
TDateTime d(int day, int month, int year)
{
    return encodeDateTime(year, month, day);
}

// An open side is spelled out as "leer", so it can't be mistaken for a date in a comparison.
QString dateText(TDateTime value)
{
    return value == ZeitraumLeer ? QStringLiteral("leer") : DateToStrDE(value);
}

// Each test sets the clock, opens the dialog with a value and acts on its widgets by mouse and
// keyboard. The outcome is read through dates(), which asks the dialog for its value and not for
// the texts of its edits.
class TerminDialog : public ::testing::Test {
protected:
    // The clock is global, so an empty function takes the fixed one away again before another test
    // runs.
    void TearDown() override { setDateTimeClock({}); }

    void setToday(int day, int month, int year)
    {
        // Captures by value, since the clock is still asked after this call has returned.
        setDateTimeClock([=] { return encodeDateTime(year, month, day, 10, 15); });
    }
    // The dialog with the value (and object date), shown and settled.
    void open(const TovkZeitraumPtr &value, TDateTime objectDate = ZeitraumLeer)
    {
        form = std::make_unique<TfrmTermin>();
        // The object date goes in before the value: with one the dialog is expected to open in
        // relative input, without one a quarter opens as a fixed period.
        form->setObjektDatum(objectDate);
        form->setZeitraum(*value);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
    }
    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        // Clicks near the left edge, on the indicator. A radio button or check box reacts only on
        // its indicator and text, so the middle of a wide one could miss.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QApplication::processEvents();
    }
    // Types the value into the spin edit and leaves it.
    static void type(QSpinBox *box, int value)
    {
        // The keys go to the line edit inside the spin box. Selecting everything makes the digits
        // replace the old value, and Tab leaves the field so that the value is taken.
        box->setFocus();
        QLineEdit *line = box->findChild<QLineEdit *>();
        line->selectAll();
        QTest::keyClicks(line, QString::number(value));
        QTest::keyClick(line, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Same way for a date: the old text is replaced and leaving by Tab hands it over.
    static void type(TovkDateEdit *edit, const char *text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Clicks the day of the navigator's current month, with Shift to extend the range.
    void clickDay(int day, Qt::KeyboardModifiers modifiers = {})
    {
        // This is the object name Qt gives the table inside its calendar widget. Row 0 and column
        // 0 hold the headings, so the search starts at 1 in both directions.
        auto *view = form->navigator->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        // The grid may begin with the last days of the month before. Nothing counts until the
        // first 1 is seen, so the 31 of January in front of February is passed over.
        bool inMonth = false;
        for (int row = 1; row < view->model()->rowCount(); ++row) {
            for (int column = 1; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                const int shown = index.data().toInt();
                inMonth = inMonth || shown == 1;
                if (inMonth && shown == day) {
                    // An item view takes mouse events on its viewport, and visualRect is in the
                    // viewport's coordinates.
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
                    QApplication::processEvents();
                    return;
                }
            }
        }
        FAIL() << "day " << day << " not shown";
    }
    // Triggers the menu entry by its exact text without opening the menu, whose own event loop
    // would hold up the test.
    void quick(const char *item)
    {
        for (QAction *action : form->mnuVorauswahl->actions()) {
            if (action->text() == QLatin1String(item)) {
                action->trigger();
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << item;
    }
    QString dates() const
    {
        const TovkZeitraumPtr value = form->Zeitraum();
        return dateText(value->GetVon()) + QStringLiteral(" - ") + dateText(value->GetBis());
    }

    // Declared before the form and so destroyed after it: messages of the dialog find their
    // receiver up to the end.
    InstalledScriptedIO io;
    std::unique_ptr<TfrmTermin> form;
};

} // namespace

TEST_F(TerminDialog, AQuarterWithoutObjectDateOpensAsFixedPeriod)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Quartal(3, 2011, false));
    EXPECT_TRUE(form->rbFest->isChecked());
    // The index counts from 0, so 2 is the third quarter.
    EXPECT_TRUE(form->rbQuartal[2]->isChecked());
    EXPECT_EQ(form->seJahr->value(), 2011);
    EXPECT_TRUE(form->seJahr->isEnabled());
    EXPECT_EQ(dates(), QStringLiteral("01.07.2011 - 30.09.2011"));
    // The navigator marks the quarter's days.
    EXPECT_TRUE(form->navigator->isMarked(QDate(2011, 8, 15)));
    EXPECT_EQ(form->navigator->rangeLast(), QDate(2011, 9, 30));
    click(form->rbQuartal[3]);
    EXPECT_EQ(dates(), QStringLiteral("01.10.2011 - 31.12.2011"));
    // Only the year changes; the fourth quarter stays chosen and its dates are worked out anew.
    type(form->seJahr, 2012);
    EXPECT_EQ(dates(), QStringLiteral("01.10.2012 - 31.12.2012"));
}

TEST_F(TerminDialog, ASpanWithAnObjectDateOpensRelativeToTheObject)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Zeitraum(d(20, 1, 2011), d(22, 1, 2011), false), d(15, 1, 2011));
    EXPECT_TRUE(form->rbRelativ->isChecked());
    EXPECT_TRUE(form->rbObjekt->isChecked());
    EXPECT_EQ(form->rbObjekt->text(), QStringLiteral("Aufrufendes Objekt (15.01.2011)"));
    // From 15.01. to the start on 20.01. are 5 days. The duration counts both ends, so 20.01. to
    // 22.01. are 3 days, not 2.
    EXPECT_EQ(form->seIn->value(), 5);
    EXPECT_TRUE(form->rbInTage->isChecked());
    EXPECT_EQ(form->seDauer->value(), 3);
    EXPECT_TRUE(form->rbDauerTage->isChecked());
    EXPECT_EQ(dates(), QStringLiteral("20.01.2011 - 22.01.2011"));
    EXPECT_FALSE(form->edVon->EditControl()->CtrlEnabled()) << "free input is off";
    type(form->seDauer, 2);
    // Two weeks are 14 days with the start included, so the span ends on 02.02. and not on 03.02.
    click(form->rbDauerWochen);
    EXPECT_EQ(dates(), QStringLiteral("20.01.2011 - 02.02.2011"));
}

TEST_F(TerminDialog, AYearWithAWeek53RaisesTheWeekMaximum)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Monat(3, 2019, false));
    click(form->rbFest);
    EXPECT_TRUE(form->rbMonat->isChecked());
    EXPECT_EQ(form->seKW->maximum(), 52);
    // 2020 has an ISO week 53 and 2019 has not. The chosen month stays chosen and only moves to
    // the new year.
    type(form->seJahr, 2020);
    EXPECT_EQ(form->seKW->maximum(), 53);
    EXPECT_EQ(dates(), QStringLiteral("01.03.2020 - 31.03.2020"));
    type(form->seKW, 53);
    EXPECT_TRUE(form->rbKW->isChecked()) << "changing the week selects its choice";
    EXPECT_EQ(dates(), QStringLiteral("28.12.2020 - 03.01.2021"));
    // 2021 has 52 weeks, so the entered 53 drops to 52 with the maximum, and the dates follow to
    // the Monday of 27.12.2021.
    type(form->seJahr, 2021);
    EXPECT_EQ(form->seKW->maximum(), 52);
    EXPECT_EQ(dates(), QStringLiteral("27.12.2021 - 02.01.2022"));
}

TEST_F(TerminDialog, APointCopiesTheStartIntoTheEndAndOffersTimes)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(10, 2, 2011), false));
    EXPECT_TRUE(form->rbFrei->isChecked());
    EXPECT_FALSE(form->cbMitUhrzeit->isEnabled());
    // A point in time has no length: the end takes over the start and is locked, and the fixed
    // periods are no longer offered. The time of day, closed for this span, can now be chosen.
    click(form->rbZeitpunkt);
    EXPECT_TRUE(form->cbMitUhrzeit->isEnabled());
    EXPECT_FALSE(form->rbFest->isEnabled());
    EXPECT_EQ(form->edBis->date(), QDate(2011, 2, 1));
    EXPECT_FALSE(form->edBis->EditControl()->CtrlEnabled());
    click(form->cbMitUhrzeit);
    EXPECT_TRUE(form->Zeitraum()->GetMitUhrzeit());
    EXPECT_TRUE(form->Zeitraum()->IstZeitpunkt());
}

TEST_F(TerminDialog, TheNavigatorSelectsDaysAndMarksShortSpansOnly)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(3, 2, 2011), false));
    // Leaves free input first, so that the check below shows the calendar switching back to it.
    click(form->rbFest);
    clickDay(5);
    clickDay(14, Qt::ShiftModifier);
    EXPECT_TRUE(form->rbFrei->isChecked()) << "a calendar selection is free input";
    EXPECT_EQ(dates(), QStringLiteral("05.02.2011 - 14.02.2011"));
    EXPECT_TRUE(form->navigator->isMarked(QDate(2011, 2, 10)));

    // From 05.02. to 01.12.2011 are 299 days, the longest distance still marked day by day. One
    // day more and just the start is marked.
    type(form->edBis, "01.12.2011");
    EXPECT_EQ(dates(), QStringLiteral("05.02.2011 - 01.12.2011"));
    EXPECT_TRUE(form->navigator->isMarked(QDate(2011, 12, 1))) << "299 days after the start";
    type(form->edBis, "02.12.2011");
    EXPECT_TRUE(form->navigator->isMarked(QDate(2011, 2, 5)));
    EXPECT_FALSE(form->navigator->isMarked(QDate(2011, 2, 6))) << "300 days and more mark the start only";
    type(form->edBis, "01.01.2011");
    EXPECT_EQ(dates(), QStringLiteral("05.02.2011 - 05.02.2011")) << "an end before the start becomes the start";
}

TEST_F(TerminDialog, RelativeInputCountsFromToday)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(3, 2, 2011), false));
    click(form->rbRelativ);
    // 10.05. plus 3 days is 13.05., and a duration of 2 ends on the 14th. The 3 stays when the
    // unit changes: 21 days lead to 31.05., three months to 10.08.
    type(form->seIn, 3);
    click(form->rbInTage);
    type(form->seDauer, 2);
    click(form->rbDauerTage);
    EXPECT_EQ(dates(), QStringLiteral("13.05.2011 - 14.05.2011"));
    click(form->rbInWochen);
    EXPECT_EQ(dates(), QStringLiteral("31.05.2011 - 01.06.2011"));
    click(form->rbInMonate);
    EXPECT_EQ(dates(), QStringLiteral("10.08.2011 - 11.08.2011"));
}

TEST_F(TerminDialog, ADayOnIsADayOnTheCalendarAcrossTheClockChange)
{
    // In Central Europe the clocks go back on this day, which then has 25 hours. Adding 24 hours
    // to its midnight would end at 23:00 on the same date, so the offset has to count calendar
    // days.
    setToday(26, 10, 2025);
    open(TovkZeitraum::Heute(false));
    click(form->rbRelativ);
    type(form->seIn, 1);
    type(form->seDauer, 1);
    EXPECT_EQ(dates(), QStringLiteral("27.10.2025 - 27.10.2025"));
}

TEST_F(TerminDialog, QuickChoicesUseTheIsoWeekYear)
{
    // This Tuesday belongs to ISO week 1 of 2025, so the week choice has to set the year to 2025
    // too. The month and year choices go by the calendar date and start from 2024.
    setToday(31, 12, 2024);
    open(TovkZeitraum::Heute(false));
    quick("Akt. Woche");
    EXPECT_TRUE(form->rbFest->isChecked());
    EXPECT_TRUE(form->rbKW->isChecked());
    EXPECT_EQ(form->seKW->value(), 1);
    EXPECT_EQ(form->seJahr->value(), 2025);
    EXPECT_EQ(dates(), QStringLiteral("30.12.2024 - 05.01.2025"));
    quick("Akt. Monat");
    EXPECT_EQ(dates(), QStringLiteral("01.12.2024 - 31.12.2024"));
    quick("Vorjahr");
    EXPECT_EQ(dates(), QStringLiteral("01.01.2023 - 31.12.2023"));
    quick("Gestern");
    EXPECT_TRUE(form->rbFrei->isChecked());
    EXPECT_EQ(dates(), QStringLiteral("30.12.2024 - 30.12.2024"));

    // The clock moves on while the dialog stays open, so the choices must read today when they are
    // triggered. 08.01.2021 lies in week 1, and the week before it is week 53 of 2020.
    setToday(8, 1, 2021);
    quick("Vorwoche");
    EXPECT_EQ(form->seKW->value(), 53);
    EXPECT_EQ(form->seJahr->value(), 2020);
    EXPECT_EQ(dates(), QStringLiteral("28.12.2020 - 03.01.2021"));
    quick("Vormonat");
    EXPECT_EQ(dates(), QStringLiteral("01.12.2020 - 31.12.2020"));
    quick("Heute");
    EXPECT_EQ(dates(), QStringLiteral("08.01.2021 - 08.01.2021"));
}

TEST_F(TerminDialog, OkOnADateThatIsNoDateKeepsTheDialogOpen)
{
    setToday(10, 5, 2011);
    open(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(10, 2, 2011), false));
    form->edBis->setFocus();
    form->edBis->selectAll();
    // No Tab follows, so the text is still in the edit when OK is clicked and has to be checked on
    // that way.
    QTest::keyClicks(form->edBis, QStringLiteral("30.02.2011"));
    click(form->btnOK);
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1) << "the edit says why";
    EXPECT_TRUE(form->isVisible()) << "the span must not end on the date the clerk typed over";
    // The focus is back on the refused edit, so the clerk can type over the date at once.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->edBis));
    form->edBis->selectAll();
    QTest::keyClicks(form->edBis, QStringLiteral("28.02.2011"));
    click(form->btnOK);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(dates(), QStringLiteral("01.02.2011 - 28.02.2011"));
}

TEST_F(TerminDialog, ShowEditDlgTakesTheValueOnOkOnly)
{
    setToday(10, 5, 2011);
    const TovkZeitraumPtr value = TovkZeitraum::Monat(2, 2011, false);
    QString title;
    onNextDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto *termin = qobject_cast<TfrmTermin *>(dialog);
        ASSERT_NE(termin, nullptr);
        // The first quick choice changes the dialog's span before Cancel; the unchanged "Februar
        // 2011" below shows that this change stayed in the dialog.
        termin->mnuVorauswahl->actions().first()->trigger();
        QTest::mouseClick(termin->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(value->ShowEditDlg(QStringLiteral("Zeitraum festlegen")));
    EXPECT_EQ(title, QStringLiteral("Zeitraum festlegen"));
    EXPECT_EQ(value->Bezeichnung(), QStringLiteral("Februar 2011"));

    onNextDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto *termin = qobject_cast<TfrmTermin *>(dialog);
        // The same step as above, now closed with OK, so the value itself becomes the whole year
        // 2011.
        termin->mnuVorauswahl->actions().first()->trigger();
        QTest::mouseClick(termin->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(value->ShowEditDlg(QString()));
    EXPECT_EQ(title, QStringLiteral("Termin bearbeiten/anlegen"));
    EXPECT_EQ(value->Bezeichnung(), QStringLiteral("01.01.2011 bis 31.12.2011"));
}
