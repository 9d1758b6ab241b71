#pragma once

// A form that carries the host callback protocol and nothing else, for the tests of the protocol and its hosts.
// Its owner is its parent; it keeps what the host notifies about the panel buttons.

#include "lib/forms/ovkFormCallBacks.h"

#include <QList>
#include <QWidget>

class CallerForm : public QWidget, public TovkFormCallBacks {
public:
    explicit CallerForm(QWidget *Owner = nullptr, const QString &Code = QString())
        : QWidget(Owner)
        , code(Code)
    {
        setObjectName(QStringLiteral("frmCaller"));
    }

    void setPanelButtons(bool bOn) override { panelButtons << bOn; }

    QString code;
    QList<bool> panelButtons;

protected:
    QString callBackComponentName() const override { return objectName(); }
    QString callBackObjektCode() const override { return code; }
    QWidget *callBackForm() const override { return const_cast<CallerForm *>(this); }
};
