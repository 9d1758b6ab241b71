#pragma once

// The framework's edit with buttons: a line edit with the edit companion and buttons at its right end. A click on
// a button reports the button's index; F2 or F4 clicks the default button when there is one.

#include <QLineEdit>

#include <functional>

class QAction;
class QIcon;
class TovkButtonEdit;
class TovkEditControl;

using TovkButtonClickEvent = std::function<void(TovkButtonEdit *Sender, int AButtonIndex)>;

class TovkButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TovkButtonEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    // The companion's enabling of this edit; the enable state is never kept.
    void enable(bool bEnable);

    // Adds a button behind the others and returns its index; without an icon it shows an ellipsis.
    int addButton(const QIcon &icon, const QString &hint = QString());
    int buttonCount() const { return int(m_buttons.size()); }
    QAction *button(int index) const;
    // -1 while there is none.
    int defaultButton() const { return m_defaultButton; }
    void setDefaultButton(int index) { m_defaultButton = index; }
    // Reports the click of the button to OnButtonClick; an index outside the buttons does nothing.
    void clickButton(int index);

    TovkButtonClickEvent OnButtonClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TovkEditControl *m_editControl;
    QList<QAction *> m_buttons;
    int m_defaultButton = -1;
};
