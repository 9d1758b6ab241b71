#pragma once

// The framework's date edit: a line edit that takes a complete date or a German short form ("heute", "+14", "0204",
// see DateTextParser.h) and turns it into a date when the text is checked, with a drop-down button that opens a
// calendar. It may stay empty. Up and Down move the date by a day, F2 opens the calendar.

#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkEditValidate.h"

#include <QDate>
#include <QLineEdit>
#include <QTime>

class QAction;
class QCalendarWidget;
class TovkEditControl;

class TovkDateEdit : public QLineEdit, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkDateEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    void enable(bool bEnable, bool bKeepEnableState) override;

    // Published for the forms and kept; only WithTime acts (in assignDate).
    QDate NewDate;
    QDate NewDate1;
    QString NewText0;
    QString NewText1;
    QString Caption = QStringLiteral("Datum/Uhrzeit");
    bool WithTime = false;
    bool NormalDialog = true;

    // The date, null for the empty date; with WithTime the time that assignDate kept.
    QDate date() const { return m_date; }
    QTime time() const { return m_time; }
    // Shows the date as dd.mm.yyyy (empty for a null date) and reports a change.
    void setDate(const QDate &date);
    // The calendar offers only dates in this range (null: open).
    void setDateRange(const QDate &minimum, const QDate &maximum);

    // The date becomes 30.12.1899 (0), then the edit is emptied.
    void clearDate();
    // Takes d when it lies strictly between 31.12.1920 and 01.01.9999, otherwise clears; without WithTime only
    // its whole days. True when a date was set. Works while the edit is read-only, too.
    bool assignDate(double d);
    // Opens the calendar below the edit while the companion counts the edit as enabled.
    void doDropDown();
    bool droppedDown() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    QAction *dropDownButton() const { return m_dropDown; }

    // Checks the typed text (the date edit's properties): a recognised text becomes the date and is shown as
    // dd.mm.yyyy; else the text stays and ErrorText holds the help text. True when recognised.
    bool validateText(QString *ErrorText = nullptr);
    // The check after a recognised text, with the date as display value; a handler rejects by setting Error.
    TovkEditValidateEvent OnValidate;

Q_SIGNALS:
    // The date changed, by the user or by a setter.
    void dateChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool stepKey(QKeyEvent *event);
    void takeDate(const QDate &date, bool modified);
    void createCalendar();

    TovkEditControl *m_editControl;
    QAction *m_dropDown;
    QCalendarWidget *m_calendar = nullptr; // made on the first drop-down, a child of the edit
    QDate m_date;
    QTime m_time;
    QDate m_minimum;
    QDate m_maximum;
};

// The properties of the date edits and the grids' date cells: the check of the typed text.
class TovkDateEditProperties {
public:
    // ParseDateText on AEdit's text. Recognised: ADisplayValue becomes the date as dd.mm.yyyy (empty for the empty
    // date) and the edit shows it. Else AErrorText becomes the help text and AError is set. AEdit must be a date
    // edit, otherwise EovkException "TovkDateEditProperties nicht mit TcxCustomDateEdit verwendet.".
    static void ValidateDisplayValue(QString &ADisplayValue, QString &AErrorText, bool &AError, QObject *AEdit);
};

// Reads Edit's text as a date relative to today; a recognised date is written back as dd.mm.yyyy and the edit
// counts as modified. 0 when recognised (Date null for the empty date), -1 otherwise.
int ParseDateText(TovkDateEdit *Edit, QDate &Date);
