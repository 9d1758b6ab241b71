/*
 * Applies one row rule to ordinary cells and to check-box cells alike. Both delegates let their
 * base class fill the style option first and then pass it to applyRowLook, which gives the rule
 * access to the fields of the same row.
 */
#include "plugins/vorlin/WizardRowLook.h"

#include "lib/controls/EventGuard.h"

namespace {

void applyRowLook(
    QStyleOptionViewItem *option, const QModelIndex &index, const ColumnOfField &ColumnOf, const RowRule &Rule)
{
    // A field without a column reads as empty text, so a rule must cope with that.
    const RowLook look = Rule([&](const char *Field) {
        const int column = ColumnOf(Field);
        return column < 0 ? QString() : index.siblingAtColumn(column).data().toString();
    });
    // Bold is set either way, while an invalid colour keeps the one the option already has.
    option->font.setBold(look.bold);
    if (look.colour.isValid())
        option->palette.setColor(QPalette::Text, look.colour);
}

} // namespace

RowStyleDelegate::RowStyleDelegate(QObject *Parent, ColumnOfField ColumnOf, RowRule Rule)
    : QStyledItemDelegate(Parent)
    , m_columnOf(std::move(ColumnOf))
    , m_rule(std::move(Rule))
{
}

void RowStyleDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    applyRowLook(option, index, m_columnOf, m_rule);
}

RowCheckColumn::RowCheckColumn(QObject *Parent, ColumnOfField ColumnOf, RowRule Rule, ClickHandler OnClick)
    : TovkCheckBoxColumn(Parent)
    , m_columnOf(std::move(ColumnOf))
    , m_rule(std::move(Rule))
    , m_onClick(std::move(OnClick))
{
}

void RowCheckColumn::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    TovkCheckBoxColumn::initStyleOption(option, index);
    applyRowLook(option, index, m_columnOf, m_rule);
}

bool RowCheckColumn::editorEvent(
    QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &index)
{
    if (!m_onClick || !isStepEvent(event))
        return false;
    // This is the state before the click; changing the value is left to the handler.
    const bool checked = stateOf(index.data(Qt::EditRole).toString()) == Qt::Checked;
    runGuarded(this, QStringLiteral("RowCheckColumn.click"), [&] { m_onClick(index, checked); });
    return true;
}
