#pragma once

// The filter dialog's match field: a caption button and a match edit without its own button. The frame decides
// when a match runs (the caption button, F2 or Enter, leaving a changed edit); a match the edit would start on
// its own is cancelled and its text remembered. Designed 274 x 25; the edit reaches to the right edge.

#include "lib/selection/MatchTypes.h"

#include <QString>
#include <QWidget>

class TovkBitBtn;
class TovkCustomConnection;
class TovkEditControl;
class TovkMatchEdit;
class TMatchControl;

class TfMatcheditFrame : public QWidget {
    Q_OBJECT
public:
    explicit TfMatcheditFrame(QWidget *parent = nullptr);
    ~TfMatcheditFrame() override;

    TovkBitBtn *btn1;
    TovkMatchEdit *ed1;

    bool bDoMatch = false;
    bool bTextModified = false;
    QString sText;
    bool bFrameEntered = false;
    bool bMatched = false;

    TMatchFilterEvent OnBeforeMatch;
    TMatchFilterEvent OnAfterMatch;

    QString ovkCaptionLabel() const;
    void setOvkCaptionLabel(const QString &Value);
    int ovkLeftEdit() const;
    void setOvkLeftEdit(int Value);
    int ovkLeftLabel() const;
    void setOvkLeftLabel(int Value);
    QString ovkMatchDefDDCode() const;
    void setOvkMatchDefDDCode(const QString &Value);
    TovkCustomConnection *Connection() const;
    void setConnection(TovkCustomConnection *Value);
    TovkEditControl *EditControl() const;
    QString Value() const;
    QString Text() const;
    TMatchControl *MatchControl() const;
    bool matched() const { return bMatched; }
    void setMatched(bool Value) { bMatched = Value; }

    // Runs the edit's match as the caption button does.
    void StartMatch();

Q_SIGNALS:
    // The edit's text changed, or the frame gave up a changed text's match result.
    void editChanged();
    // Left with a changed text, the frame gave up the record it had matched; editChanged follows.
    void matchGivenUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void beforeMatch(QObject *Sender, TField *Field, TMatchControl *Control, int ResultCode, bool &Continue);
    void afterMatch(QObject *Sender, TField *Field, TMatchControl *Control, int ResultCode, bool &Continue);
    void editLeft();
    // Remembers the text and whether it was changed, also when the change's own match was cancelled since.
    void rememberText();
    // The edit's value without a lookup of its text.
    void setEditValue(const QString &Value);
    void focusChanged(QWidget *Old, QWidget *Now);

    // The value a match through the frame leaves, applied once the edit has taken the match result.
    QString m_valueAfterMatch;
    bool m_clearAfterMatch = false;
    bool m_valueAfterMatchSet = false;
    // The edit's own match of a changed text was cancelled, which took its modified flag: the change still waits for
    // the frame's match.
    bool m_changeHeld = false;
};
