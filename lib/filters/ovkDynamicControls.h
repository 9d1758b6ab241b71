#pragma once

// The controls of a filter dialog built at run time: each dynamic control owns one visual control, names it
// (definition code, ".", field name) and offers its state as named properties read and written as variants.
// Criteria, property modifiers and the stored input work through these names only.

#include "lib/controls/ovkLabel.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGroupBox;
class QLineEdit;
class TfCompareeditFrame;
class TfDateeditFrame;
class TovkCheckEdit;
class TovkCustomConnection;
class TovkEdit;
class TovkLabel;
class TovkMaskEdit;
class TovkPageControl;
class TovkRadioButton;
class TovkSpinEdit;
class TDynamicControl;
class TDynamicControlList;

class TPropertyModifier;

using TDynamicControlEvent = std::function<void(TDynamicControl *Sender)>;

// "True", "False", "1", "0", "-1" and the like, in any case; false in Ok for any other text.
bool dynTextToBool(const QString &Text, bool &Ok);

class TDynamicControl {
public:
    TDynamicControl(QWidget *Control, const QString &Name, QWidget *DynForm);
    virtual ~TDynamicControl();
    TDynamicControl(const TDynamicControl &) = delete;
    TDynamicControl &operator=(const TDynamicControl &) = delete;

    // The kind's class name, as the stored input names it.
    virtual QString className() const = 0;

    QWidget *ControlLink() const { return FControlLink; }
    QString InputRequiredMessage;
    const QString &ControlName() const { return FControlName; }
    TDynamicControlEvent CustomEventHandler;
    QWidget *DynamicFormParent() const { return FDynForm; }
    TovkLabel *LabelLink() const { return FLabelLink; }
    void setLabelLink(TovkLabel *Label) { FLabelLink = Label; }
    bool ListenToEvents = true;
    bool PropertyModifiersEnabled = true;

    // Not hidden by the control itself: a control on a sheet not shown counts as visible.
    bool Visible() const;
    void setVisible(bool Value);
    bool Enabled() const { return GetEnabled(); }
    void setEnabled(bool Value) { SetEnabled(Value); }
    QString Hint() const;
    void setHint(const QString &Value);
    void setGeometry(int Left, int Top, int Width, int Height);

    virtual bool GetEnabled() const;
    virtual void SetEnabled(bool Value);
    virtual void setProperty(const QString &propname, const QVariant &value);
    virtual QVariant getProperty(const QString &propname) const;
    virtual void ShowPropValueInvalid(const QString &propname, const QVariant &value) const;
    virtual bool isEmpty() const = 0;

    bool addPropertyModifier(const QString &cmdstring, QWidget *dynform, TovkCustomConnection *connection,
        TDynamicControl *ParentControl, const QString &testcondition);
    void executePropertyModifiers();
    // The handler with this control as sender.
    void callHandler();
    // The list that holds this control (where modifiers look up their targets); null before it is added.
    TDynamicControlList *ownerList() const { return FOwnerList; }

protected:
    // A change of the control: the handler and/or the modifiers while listening, guarded.
    void changed(bool Handler, bool Modifiers);
    // The caption names ("label", "caption") of kinds with a text of their own.
    virtual bool setCaption(const QString &) { return false; }
    virtual QVariant caption() const { return QVariant(); }

    QPointer<QWidget> FControlLink;
    QString FControlName;
    QPointer<QWidget> FDynForm;
    QPointer<TovkLabel> FLabelLink;
    std::vector<std::unique_ptr<TPropertyModifier>> FPropertyModifiers;

private:
    friend class TDynamicControlList;
    TDynamicControlList *FOwnerList = nullptr;
};

// Owns its controls.
class TDynamicControlList {
public:
    int addDynamicControl(TDynamicControl *control);
    void removeDynamicControl(TDynamicControl *control);
    TDynamicControl *getControlbyName(const QString &controlname, bool ignoregroupname) const;
    TDynamicControl *getControlbyRef(const QWidget *control) const;
    int count() const { return int(FItems.size()); }
    // Frees the controls, the last added first (their widgets go with them).
    void clear();
    TDynamicControl *at(int index) const { return FItems.at(std::size_t(index)).get(); }

private:
    std::vector<std::unique_ptr<TDynamicControl>> FItems;
};

class TDynamicTabSheet : public TDynamicControl {
public:
    TDynamicTabSheet(TovkPageControl *PageControl, const QString &Name, const QString &Caption, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicTabSheet"); }
    bool isEmpty() const override { return false; }
    QString TabGroupName;

protected:
    bool setCaption(const QString &Text) override;
    QVariant caption() const override;

private:
    QPointer<TovkPageControl> FPageControl;
};

class TDynamicGroupBox : public TDynamicControl {
public:
    TDynamicGroupBox(QWidget *Parent, const QString &Name, const QString &Caption, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicGroupBox"); }
    bool isEmpty() const override { return false; }

protected:
    bool setCaption(const QString &Text) override;
    QVariant caption() const override;
};

// A read-only text box without border; colours are identifiers such as "clRed" or numbers.
class TDynamicPanel : public TDynamicControl {
public:
    TDynamicPanel(QWidget *Parent, const QString &Name, const QString &Text, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicPanel"); }
    bool isEmpty() const override { return false; }
    void setColors(const QString &FontColor, const QString &BackColor);
    // "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut", separated by "," or ";", brackets allowed.
    void setFontStyles(const QString &Styles);

protected:
    bool setCaption(const QString &Text) override;
    QVariant caption() const override;
};

class TDynamicLabel : public TDynamicControl {
public:
    TDynamicLabel(QWidget *Parent, const QString &Name, const QString &Text, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicLabel"); }
    bool isEmpty() const override;

protected:
    bool setCaption(const QString &Text) override;
    QVariant caption() const override;
};

class TDynamicRadioButton : public TDynamicControl {
public:
    TDynamicRadioButton(QWidget *Parent, const QString &Name, const QString &Text, int RadioBtnNo, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicRadioButton"); }
    bool isEmpty() const override { return false; }
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;
    bool Checked() const;
    void setChecked(bool Value);
    int FRadioBtnNo;

protected:
    bool setCaption(const QString &Text) override;
    QVariant caption() const override;
};

class TDynamicCheckBox : public TDynamicControl {
public:
    TDynamicCheckBox(QWidget *Parent, const QString &Name, const QString &Text, bool AllowGrayed, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicCheckBox"); }
    bool isEmpty() const override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;

protected:
    bool setCaption(const QString &Text) override;
    QVariant caption() const override;
};

class TDynamicEdit : public TDynamicControl {
public:
    TDynamicEdit(QWidget *Parent, const QString &Name, const QString &PasswordChar, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicEdit"); }
    bool isEmpty() const override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;
    // A masked input: its value stays out of the stored input and the description.
    bool isPassword() const;
};

class TDynamicMaskEdit : public TDynamicControl {
public:
    // The mask as the definition gives it, or looked up with it as key when EditMaskMatchD (a lookup text) is
    // given; a mask without ";" gets ";1;.".
    TDynamicMaskEdit(QWidget *Parent, const QString &Name, const QString &EditMask, const QString &EditMaskMatchD,
        TovkCustomConnection *Connection, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicMaskEdit"); }
    bool isEmpty() const override;
    bool GetEnabled() const override;
    void SetEnabled(bool Value) override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;
    static QString completeMask(const QString &EditMask);
};

class TDynamicSpinEdit : public TDynamicControl {
public:
    TDynamicSpinEdit(QWidget *Parent, const QString &Name, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicSpinEdit"); }
    bool isEmpty() const override;
    bool GetEnabled() const override;
    void SetEnabled(bool Value) override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;
    double MinValue() const;
    void setMinValue(double Value);
    double MaxValue() const;
    void setMaxValue(double Value);
};

class TDynamicDateEditFrame : public TDynamicControl {
public:
    TDynamicDateEditFrame(
        QWidget *Parent, const QString &Name, const QString &Caption, bool SingleDateMode, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicDateEditFrame"); }
    bool isEmpty() const override;
    bool GetEnabled() const override;
    void SetEnabled(bool Value) override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;
    TfDateeditFrame *frame() const;
};

class TDynamicCompareEditFrame : public TDynamicControl {
public:
    TDynamicCompareEditFrame(QWidget *Parent, const QString &Name, const QString &Caption, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicCompareEditFrame"); }
    bool isEmpty() const override;
    bool GetEnabled() const override;
    void SetEnabled(bool Value) override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;
    TfCompareeditFrame *frame() const;
    double MinValue() const;
    void setMinValue(double Value);
    double MaxValue() const;
    void setMaxValue(double Value);
};

// A rule by which a change of one dynamic control sets a property of another: "target = value" under an optional
// condition on the source's value ("=1", "!=ja", ">5"). Targets and values may be property paths
// ("[code.]control.property").
class TPropertyModifier {
public:
    TPropertyModifier(const QString &commandstring, TDynamicControl *parentcontrol);

    QString CommandString;
    QPointer<QWidget> DynamicForm;
    TovkCustomConnection *Connection = nullptr;
    TDynamicControl *ParentControl;
    QString TestCondition;

    void modifyProperty();

private:
    bool conditionHolds() const;
    // The control named by the path's items before the property, searched in the source's list.
    TDynamicControl *findControl(const QStringList &path) const;
    // The current value of a property path; invalid when it does not resolve.
    QVariant getPropertyValue(const QString &path) const;
};
