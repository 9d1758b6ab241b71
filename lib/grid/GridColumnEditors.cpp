#include "lib/grid/GridColumnEditors.h"

#include "lib/controls/ovkEditRepositoryDateItem.h"

#include <QPlainTextEdit>
#include <QStyledItemDelegate>

namespace {

template <class Base> class TopAligned : public Base {
public:
    using Base::Base;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        Base::initStyleOption(option, index);
        option->displayAlignment = (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
};

// Several lines; Enter starts a new line rather than ending the edit.
class MemoEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QPlainTextEdit(parent);
        edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }
};

} // namespace

std::optional<GridColumnEditorKind> gridColumnEditorKind(TFieldType type)
{
    switch (type) {
    case TFieldType::ftUnknown:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftOraClob:
        return GridColumnEditorKind::Memo;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        return GridColumnEditorKind::Date;
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftGuid:
        return GridColumnEditorKind::Text;
    default:
        return std::nullopt;
    }
}

QStyledItemDelegate *createGridColumnEditor(GridColumnEditorKind kind, QObject *parent)
{
    switch (kind) {
    case GridColumnEditorKind::Memo:
        return new TopAligned<MemoEditor>(parent);
    case GridColumnEditorKind::Date:
        return new TopAligned<TovkEditRepositoryDateItem>(parent);
    case GridColumnEditorKind::Text:
        break;
    }
    return new TopAligned<QStyledItemDelegate>(parent);
}
