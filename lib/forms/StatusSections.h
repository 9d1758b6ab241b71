#pragma once

// The five sections of a data form's status bar: record counter, two message sections, the date and a last small
// one. Their widths follow the bar: 100, 100, the rest less 480, 200 and 80. Over the bar the tool tip is the text
// of the section under the mouse (the last one beyond the end).

#include <QList>
#include <QWidget>

class QLabel;

class StatusSections : public QWidget {
    Q_OBJECT
public:
    static constexpr int Count = 5;

    explicit StatusSections(QWidget *parent = nullptr);

    // The widths of the sections for a bar of that width.
    static QList<int> widthsFor(int BarWidth);
    void applyWidths(int BarWidth);
    QList<int> widths() const;

    // Out-of-range sections are ignored.
    void setText(int Section, const QString &Text);
    QString text(int Section) const;
    // The section under x (the last one beyond the end).
    int sectionAt(int X) const;

protected:
    bool event(QEvent *event) override;

private:
    QList<QLabel *> m_labels;
};
