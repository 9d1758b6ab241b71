/*
 * Ties a consumer to a data set through a data link and keeps the visible fields as a column list.
 * Link notifications reach the consumer through handlers, and those that may alter the fields also
 * mark the list stale. Nothing is reread at that moment: updateColumns does it on demand, so call
 * it before relying on fieldAt or columnOf.
 */
#include "platform/dataset/DataSetBinding.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"

#include <algorithm>

class DataSetBinding::Link : public TDataLink {
public:
    Link(Handlers handlers, bool &columnsStale)
        : m_handlers(std::move(handlers))
        , m_columnsStale(columnsStale)
    {
    }

protected:
    void ActiveChanged() override
    {
        // Marked before the handler runs, so a handler that calls updateColumns already gets the
        // new fields.
        m_columnsStale = true;
        call(m_handlers.reset);
    }
    void DataSetChanged() override { call(m_handlers.reset); }
    void LayoutChanged() override
    {
        m_columnsStale = true;
        call(m_handlers.reset);
    }
    void DataSetScrolled(int) override { call(m_handlers.scrolled); }
    void EditingChanged() override { call(m_handlers.editingChanged); }
    void RecordChanged(TField *field) override
    {
        if (m_handlers.recordChanged)
            m_handlers.recordChanged(field);
    }

private:
    static void call(const std::function<void()> &handler)
    {
        if (handler)
            handler();
    }

    Handlers m_handlers;
    // Refers to the binding's own flag, so the binding must stay at its address while the link
    // lives.
    bool &m_columnsStale;
};

DataSetBinding::DataSetBinding(Handlers handlers)
    : m_link(std::make_unique<Link>(std::move(handlers), m_columnsStale))
{
}

DataSetBinding::~DataSetBinding() = default;

TDataSource *DataSetBinding::dataSource() const
{
    return m_link->DataSource();
}

void DataSetBinding::setDataSource(TDataSource *Source)
{
    m_link->setDataSource(Source);
}

TDataSet *DataSetBinding::dataSet() const
{
    return m_link->Active() ? m_link->DataSet() : nullptr;
}

bool DataSetBinding::writeField(TField *field, const QVariant &value)
{
    // When the link refuses to edit, the field stays untouched.
    if (!m_link->Edit())
        return false;
    if (value.typeId() == QMetaType::QString)
        field->setText(value.toString());
    else
        field->setValue(value);
    return true;
}

void DataSetBinding::updateColumns()
{
    const TDataSet *ds = dataSet();
    // A deleted field leaves a null QPointer, so this catches lost fields even when no
    // notification set the flag.
    const bool fieldsGone = std::any_of(m_columns.cbegin(), m_columns.cend(),
        [ds](const QPointer<TField> &field) { return !field || field->DataSet() != ds; });
    if (m_columnsStale || fieldsGone)
        readColumns();
}

void DataSetBinding::readColumns()
{
    // Hidden fields take no column: with A, C visible and B hidden, column 1 is C, though its
    // field index is 2.
    m_columnsStale = false;
    m_columns.clear();
    if (const TDataSet *ds = dataSet())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                m_columns.append(ds->Fields(i));
}

TField *DataSetBinding::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).data() : nullptr;
}

int DataSetBinding::columnOf(const TField *field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i) == field)
            return i;
    return -1;
}

Qt::Alignment DataSetBinding::textAlignment(const TField *field)
{
    // A null field aligns left, like text.
    const bool number = field && (isIntegerType(field->DataType()) || isFloatFieldType(field->DataType()));
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
