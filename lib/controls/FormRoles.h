#pragma once

// What the controls and the helpers take for a form, a frame and a standard form. The form classes are built on
// the floor above; they take these roles by deriving from them.

#include <QPoint>
#include <QWidget>

class TovkImageList;
class TovkPanel;
class TovkScrollBox;

// A form class that may also live embedded in a container; a top-level window counts as a form anyway. Taken
// virtually, so that a standard form, which is a form class, holds the role once.
class FormRole {
public:
    virtual ~FormRole() = default;
};

// The class library's frame: a widget that owns the components placed in it, named by its own name.
class TFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFrame(QWidget *parent = nullptr);
};

// What the controls ask of the framework's standard form.
class IovkStandardForm : public virtual FormRole {
public:
    // Mouse-ups on panels and scroll boxes, for the form's panel moving and hiding.
    virtual void panelClick(TovkPanel *p, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) = 0;
    virtual void scrollboxClick(TovkScrollBox *sc, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) = 0;
    // The page controls' page save: the data of the detail page iPage, loaded when the page is first shown, with
    // the form's window updates held while a page changes.
    virtual int refreshDetailsPages(int iPage) = 0;
    virtual void lockwindow() = 0;
    virtual void unlockwindow() = 0;
    // The small icons of the form's parameters, which the dialogs it owns take for their buttons; nil when none.
    virtual TovkImageList *smallIcons() const = 0;
};

bool isForm(const QObject *Obj);
bool isFrame(const QObject *Obj);
// The form that contains the control, walking up the parents; nil when there is none.
QWidget *ctrlGetForm(const QObject *Control);
// The standard form that holds the control; nil when its form is none.
IovkStandardForm *standardFormOf(const QObject *Control);
