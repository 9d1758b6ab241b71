#pragma once

// A data tree list over an in-memory client data set of tree rows (SID key, TV_OWN parent), sorted by TV_POS, with
// a scripted user and a host. The tree fields can be checked against a recomputation from the tree's shape.

#include "lib/data/ovkClientDataSet.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QTreeView>

#include <memory>

#include <gtest/gtest.h>

struct TreeRow {
    int sid;
    QVariant own;
    int pos;
    QString bez;
};

// Holds Ctrl at drop time when asked to, and answers the search's input query from a list (none left: cancel).
class CtrlTreeList : public TovkDBTreeList {
public:
    bool ctrl = false;
    QStringList searchAnswers;
    QStringList searchQueries;

protected:
    bool ctrlHeld() const override { return ctrl; }
    bool askSearchText(const QString &Caption, const QString &Prompt, QString &Text) override
    {
        searchQueries << Caption + u'|' + Prompt + u'|' + Text;
        if (searchAnswers.isEmpty())
            return false;
        Text = searchAnswers.takeFirst();
        return true;
    }
};

// Counts the searches through the data set's rows.
class LocateCountingDataSet : public TovkClientDataSet {
public:
    int locates = 0;
    bool Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options) override
    {
        ++locates;
        return TovkClientDataSet::Locate(KeyFields, KeyValues, Options);
    }
};

// The data set, its data source and the tree list over them.
struct TreeSetup {
    TreeSetup(const QList<TreeRow> &rows, const QVariant &rootValue)
    {
        for (const auto &[name, type, size] : { std::tuple { "ID", TFieldType::ftString, 40 },
                 { "SID", TFieldType::ftInteger, 0 }, { "TV_OWN", TFieldType::ftInteger, 0 },
                 { "TV_LVL", TFieldType::ftInteger, 0 }, { "TV_POS", TFieldType::ftInteger, 0 },
                 { "TV_HC", TFieldType::ftInteger, 0 }, { "TV_IMG", TFieldType::ftInteger, 0 },
                 { "TV_CODE", TFieldType::ftString, 60 }, { "BEZ", TFieldType::ftWideString, 40 },
                 { "CODE", TFieldType::ftString, 30 }, { "DELETED", TFieldType::ftInteger, 0 } })
            cds.FieldDefs().Add(QString::fromLatin1(name), type, size);
        cds.CreateDataSet();
        for (const TreeRow &row : rows) {
            cds.Append();
            set("ID", QString::number(row.sid));
            set("SID", row.sid);
            set("TV_OWN", row.own);
            set("TV_POS", row.pos);
            set("TV_IMG", 1);
            set("DELETED", 0);
            set("BEZ", row.bez);
            cds.Post();
        }
        cds.First();
        // New rows draw the next key.
        cds.OnNewRecord = [this](TDataSet *ds) { ds->FieldByName(QStringLiteral("SID"))->setAsInteger(++lastSid); };
        for (const TreeRow &row : rows)
            lastSid = qMax(lastSid, row.sid);
        source.setDataSet(&cds);
        tree.ovkTreeFieldParams()->Enabled = true;
        tree.ovkTreeFieldParams()->SortFieldEnabled = true;
        tree.setKeyField(QStringLiteral("SID"));
        tree.setParentField(QStringLiteral("TV_OWN"));
        tree.setRootValue(rootValue);
        tree.setDataSource(&source);
        tree.resize(400, 600);
    }
    void set(const char *field, const QVariant &value)
    {
        cds.FieldByName(QString::fromLatin1(field))->setAsVariant(value);
    }
    DataSetTreeModel &model() const { return *tree.treeModel(); }
    QModelIndex node(int sid) const { return model().indexOfKey(sid); }
    void focus(int sid) { tree.setFocusedNode(node(sid)); }
    int focusedSid() const { return model().keyOf(tree.FocusedNode()).toInt(); }
    QVariant value(int sid, const char *field)
    {
        return cds.Lookup(QStringLiteral("SID"), sid, QString::fromLatin1(field));
    }
    // The tree as text: "bez(child child ...)" per node.
    QString shape(const QModelIndex &parent = QModelIndex()) const
    {
        const int bez = tree.FindColumnByFieldName(QStringLiteral("BEZ"));
        QStringList parts;
        for (int row = 0; row < model().rowCount(parent); ++row) {
            const QModelIndex child = model().index(row, 0, parent);
            const QString children = shape(child);
            parts << child.siblingAtColumn(bez).data().toString()
                    + (children.isEmpty() ? QString() : u'(' + children + u')');
        }
        return parts.join(u' ');
    }
    // Every row's TV_LVL/TV_HC/TV_POS/TV_CODE against what the tree's shape gives; empty when all agree.
    QStringList treeFieldMismatches(const QModelIndex &parent = QModelIndex(), const QString &parentCode = {})
    {
        QStringList wrong;
        const int count = model().rowCount(parent);
        const int width = qMax(2, int(QString::number(count).size()));
        for (int row = 0; row < count; ++row) {
            const QModelIndex child = model().index(row, 0, parent);
            const int sid = model().keyOf(child).toInt();
            const QString code = parentCode + QStringLiteral("%1").arg(row + 1, width, 10, QChar(u'0'));
            const QString expected = QStringLiteral("%1/%2/%3/%4")
                                         .arg(model().levelOf(child))
                                         .arg(model().hasChildren(child) ? 1 : 0)
                                         .arg(row)
                                         .arg(code);
            const QString actual = QStringLiteral("%1/%2/%3/%4")
                                       .arg(value(sid, "TV_LVL").toString(), value(sid, "TV_HC").toString(),
                                           value(sid, "TV_POS").toString(), value(sid, "TV_CODE").toString());
            if (actual != expected)
                wrong << QString::number(sid) + u':' + actual + QStringLiteral(" != ") + expected;
            wrong << treeFieldMismatches(child, code);
        }
        return wrong;
    }
    LocateCountingDataSet cds;
    TovkDatasource source;
    CtrlTreeList tree;
    int lastSid = 0;
};

class TreeListFixture : public ::testing::Test {
protected:
    // A new tree in place of the last one.
    TreeSetup &build(const QList<TreeRow> &rows, const QVariant &rootValue = -1)
    {
        t.reset();
        t = std::make_unique<TreeSetup>(rows, rootValue);
        return *t;
    }
    // The warnings' texts without the blanks and component path the message routines append.
    QStringList warnings() const
    {
        QStringList texts;
        for (const QString &text : io.texts(QStringLiteral("IntWarn")))
            texts << text.section(QStringLiteral("  "), 0, 0);
        return texts;
    }

    ScopedHost host;
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    std::unique_ptr<TreeSetup> t;
};
