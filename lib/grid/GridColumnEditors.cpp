/*
 * Chooses and builds the delegates that edit grid cells, from the field type to the finished
 * editor. Behaviour is layered with templates: TypedOnly wraps a line or memo delegate and guards
 * the writing back, and TopAligned goes around the result and changes only how the cell is drawn.
 * What links loading and saving is the editor widget's own modified flag, cleared on loading and
 * asked before the model is written.
 */
#include "lib/grid/GridColumnEditors.h"

#include "lib/controls/ovkEditRepositoryDateItem.h"
#include "lib/controls/ovkMemoBasic.h"
#include "platform/dataset/DataSet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include <limits>

namespace {

template <class Base> class TopAligned : public Base {
public:
    using Base::Base;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        Base::initStyleOption(option, index);
        // Runs after the base has filled in the alignment and replaces only its vertical part:
        // right and centred becomes right and top.
        option->displayAlignment = (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
};

// A text or memo editor left without typing hands nothing back: its text would replace the value it shows (line
// ends made CR LF or LF, digits past the 15th) and leave the row with a change nobody made.
template <class Base> class TypedOnly : public Base {
public:
    using Base::Base;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The length limit must be lifted here, before setEditorData fills the editor, because a
        // line edit cuts its text as it is set.
        return wholeTextEditor(Base::createEditor(parent, option, index));
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        Base::setEditorData(editor, index);
        // Cleared after loading, so that filling the memo does not count as typing. A line edit
        // resets its own flag when its text is set.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            memo->document()->setModified(false);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (!gridEditorTyped(editor))
            return;
        Base::setModelData(editor, model, index);
    }
};

// Several lines; Enter starts a new line rather than ending the edit.
class MemoEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The base's setEditorData fills this editor through its user property, the plain text, so
        // only the way back needs its own code below.
        auto *edit = new QPlainTextEdit(parent);
        edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }
    // The document's characters: its plain text would make every blank that does not break a plain one.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *memo = qobject_cast<const QPlainTextEdit *>(editor);
        if (!memo)
            return QStyledItemDelegate::setModelData(editor, model, index);
        model->setData(index, memoDocumentText(*memo->document()), Qt::EditRole);
    }
};

} // namespace

bool gridEditorTyped(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->isModified();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(editor))
        return memo->document()->isModified();
    // Other editors have no flag to ask, so they count as typed and setModelData writes their
    // value rather than dropping input.
    return true;
}

bool cancelRowEdit(TDataSet *DataSet)
{
    // Cancel is called only in the edit and insert states; a null data set counts as not being
    // edited.
    if (!DataSet || (DataSet->State() != TDataSetState::dsEdit && DataSet->State() != TDataSetState::dsInsert))
        return false;
    DataSet->Cancel();
    return true;
}

QWidget *wholeTextEditor(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setMaxLength(std::numeric_limits<int>::max());
    return editor;
}

std::optional<GridColumnEditorKind> gridColumnEditorKind(TFieldType type)
{
    switch (type) {
    // A field of unknown type gets the memo, which takes text of any length and number of lines.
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
        // TypedOnly has to enclose MemoEditor so that its check runs before the memo's own
        // setModelData.
        return new TopAligned<TypedOnly<MemoEditor>>(parent);
    case GridColumnEditorKind::Date:
        // Without TypedOnly around it, the date item's own setModelData decides what is written.
        return new TopAligned<TovkEditRepositoryDateItem>(parent);
    case GridColumnEditorKind::Text:
        // Text leaves the switch for the return below, which gives any value not listed a line
        // editor as well, so a delegate is always returned.
        break;
    }
    return new TopAligned<TypedOnly<QStyledItemDelegate>>(parent);
}

QStyledItemDelegate *createGridCellEditor(QObject *parent)
{
    // Without TopAligned, these cells keep the vertical alignment the model gives them.
    return new TypedOnly<QStyledItemDelegate>(parent);
}
