#pragma once

// Check-box columns of a data grid: a column edits with check-box properties when its delegate is a
// TovkCheckBoxColumn. The cell shows the field's text as a check box and a click or the space key steps it on.

#include <QString>
#include <QStyledItemDelegate>

class TovkDBGrid;

class TovkCheckBoxColumn : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TovkCheckBoxColumn(QObject *parent = nullptr);

    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");
    QString ValueGrayed = QStringLiteral("2");
    // Unchecked, checked, grayed and round again; otherwise unchecked and checked.
    bool AllowGrayed = false;
    // A null value is shown grayed and checked, as the tri-state box shows "don't care".
    bool NullShowsGrayed = false;
    // A step posts the row at once.
    bool ImmediatePost = false;

    Qt::CheckState stateOf(const QString &Text) const;
    // The text of the state that follows the one of Text.
    QString nextText(const QString &Text) const;

    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

protected:
    // A left click or the space key: what steps the box on.
    static bool isStepEvent(const QEvent *event);
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    void step(QAbstractItemModel *model, const QModelIndex &index) const;
};

// The column (a model column of the grid's view) edits with check-box properties.
bool IsCheckBoxColumn(const TovkDBGrid *Grid, int Column);
// Makes the column a tri-state check box of the filter row: grayed allowed, 1, 0 and 2, null shown grayed,
// immediate post.
void SetFilterCheckColumn(TovkDBGrid *Grid, int Column);
// Gives the column back its plain text editing.
void SetPlainColumn(TovkDBGrid *Grid, int Column);
