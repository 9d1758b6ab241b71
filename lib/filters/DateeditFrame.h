#pragma once

// The filter dialog's date field: a caption button that opens the time-span dialog, the from date, "bis" and the
// to date (hidden in single-date mode). Designed 274 x 25; the dates stay at the right edge of a wider frame.

#include "platform/core/DateTimeValue.h"

#include <QWidget>

#include <initializer_list>

class QLabel;
class TovkBitBtn;
class TovkDateEdit;

class TfDateeditFrame : public QWidget {
    Q_OBJECT
public:
    explicit TfDateeditFrame(QWidget *parent = nullptr);

    TovkBitBtn *btn1;
    TovkDateEdit *edZRVon;
    QLabel *lblBis;
    TovkDateEdit *edZRBis;

    QString ovkCaptionLabel() const;
    void setOvkCaptionLabel(const QString &Value);
    bool SingleDateEditMode() const { return FSingleDateEditMode; }
    void setSingleDateEditMode(bool Value);
    // The date of the edit's text; 0 when the text is no date.
    TDateTime ovkZRVon() const;
    void setOvkZRVon(TDateTime Value);
    TDateTime ovkZRBis() const;
    // Ignored in single-date mode.
    void setOvkZRBis(TDateTime Value);
    bool DynFrameEnabled() const;
    void setDynFrameEnabled(bool Value);

    // The caption button: the calendar in single-date mode, else the time-span dialog over both dates.
    void btn1Click();

Q_SIGNALS:
    void dateChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool FSingleDateEditMode = false;
};

// OK must not go on from a date edit whose text is no date (its check refused it, and leaving it says so): the edit
// still holds the date before. The first such edit of Edits that is shown and enabled gets the focus; true then.
bool focusDateThatIsNoDate(std::initializer_list<TovkDateEdit *> Edits);
