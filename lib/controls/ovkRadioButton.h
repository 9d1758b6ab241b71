#pragma once

// The framework's radio button; enabling sets the platform's Enabled.

#include <QRadioButton>

class TovkRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TovkRadioButton(QWidget *parent = nullptr);
    TovkRadioButton(const QString &text, QWidget *parent = nullptr);

    void enable(bool bEnable) { setEnabled(bEnable); }
};
