#pragma once

// The focus colours of a form's edits: while an edit holds the focus it shows the controller's background and
// text colour; when it loses the focus it gets its own colours back, unless they were changed meanwhile (the edit
// was disabled, say).

#include "lib/controls/ControlColors.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class TovkEditStyleController : public QObject {
    Q_OBJECT
public:
    explicit TovkEditStyleController(QObject *parent = nullptr);

    TColor FocusedColor = clAqua;
    TColor FocusedTextColor = clWindowText;

    void addEditor(QWidget *Editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SavedColors {
        TColor color;
        TColor fontColor;
    };
    void focusIn(QWidget *editor);
    void focusOut(QWidget *editor);

    QHash<QWidget *, SavedColors> m_saved;
};

// The class library's names for style objects without behaviour of their own here.
class TovkCheckEditStyleController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class TovkEditRepository : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
