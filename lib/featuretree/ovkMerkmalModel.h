#pragma once

// The data model of the feature tree: its rows (items) and the lists that own them, the feature columns with their
// collection, and the cells (editors) with the control's list of all cells. Rows, columns and cells know each
// other, so they share this header; each has a source file of its own.

#include "lib/featuretree/MerkmalTypes.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class MerkmalTreeHost;
class TovkMerkmalColumn;
class TovkMerkmalColumns;
class TovkMerkmalEditor;
class TovkMerkmalEditors;
class TovkMerkmalItems;
struct MerkmalNode;

// The rows of the feature tree and the lists that own them. A row is shown while it has a node of the control's
// tree; hiding it frees the node. Removing a row frees its children and its cells.

class TovkMerkmalItem {
public:
    explicit TovkMerkmalItem(TovkMerkmalItems *AParent);
    virtual ~TovkMerkmalItem();
    TovkMerkmalItem(const TovkMerkmalItem &) = delete;
    TovkMerkmalItem &operator=(const TovkMerkmalItem &) = delete;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &Value);
    QString Beschreibung;
    QVariant Key;
    int Tag = 0;
    bool Marked = false;
    bool Visible() const { return m_visible; }
    // False frees the row's node.
    void setVisible(bool Value);
    bool Expanded = false;
    QFont Font;
    const QPixmap &Picture() const { return m_picture; }
    void setPicture(const QPixmap &Value);
    int RadioBits = 0;
    QString KtrPkt() const { return m_ktrPkt; }
    void setKtrPkt(const QString &Value);
    int KtrPktBits = 0;
    int VerstossBits = 0;
    QVariant KtrPktKey;
    double RiskPoints() const { return m_riskPoints; }
    // Shown rows show the sum in the risk column.
    void setRiskPoints(double Value);
    TovkMerkmalItems &Items() { return *m_items; }
    const TovkMerkmalItems &Items() const { return *m_items; }
    TovkMerkmalItems *Parent() const { return m_parent; }
    // The row that holds this row's list; nullptr at the top.
    TovkMerkmalItem *ParentItem() const;
    MerkmalNode *Node() const { return m_node; }
    void setNode(MerkmalNode *Value) { m_node = Value; }
    int EditorCount() const { return m_editors.size(); }
    TovkMerkmalEditor *GetEditor(int Index) const { return m_editors.at(Index); }
    int Position() const;
    int AbsoluteIndex() const;
    QVariant ParentKey() const;

    bool IsKtrPkt() const;
    bool IsVerstoss() const;
    QVariant GetGewichtKeyValue() const;
    void RefreshRiskPoints();
    void SaveExpanded();
    // Whether a cell of the row has risk points of some kind, so that the risk column shows the sum.
    bool hasRiskEditor() const;
    MerkmalTreeHost *host() const;

private:
    friend class TovkMerkmalEditor;
    friend class TovkMerkmalItems;
    bool counts(int Mask) const;

    TovkMerkmalItems *m_parent;
    TovkMerkmalItems *m_items;
    QString m_caption;
    QString m_ktrPkt;
    QPixmap m_picture;
    bool m_visible = true;
    double m_riskPoints = 0;
    MerkmalNode *m_node = nullptr;
    QList<TovkMerkmalEditor *> m_editors;
};

// Builds the nodes of the shown rows (the control's tree); MakeTree walks the rows for it.
class MerkmalNodeBuilder {
public:
    virtual ~MerkmalNodeBuilder() = default;
    virtual MerkmalNode *addNode(MerkmalNode *AParent, TovkMerkmalItem *AItem) = 0;
    virtual void expandNode(MerkmalNode *ANode) = 0;
};

class TovkMerkmalItems {
public:
    // The list of the top rows (AParent nullptr) or of a row's children.
    TovkMerkmalItems(MerkmalTreeHost *Host, TovkMerkmalItem *AParent);
    ~TovkMerkmalItems();
    TovkMerkmalItems(const TovkMerkmalItems &) = delete;
    TovkMerkmalItems &operator=(const TovkMerkmalItems &) = delete;

    int Count() const { return m_items.size(); }
    TovkMerkmalItem *Parent() const { return m_parent; }
    TovkMerkmalItem *GetItem(int Index) const { return m_items.at(Index); }
    // Puts AItem (a row of this list's class) in the place of the row at Index, which is freed.
    void SetItem(int Index, TovkMerkmalItem *AItem);
    TovkMerkmalItem *Add();
    TovkMerkmalItem *Insert(int Index);
    void Clear();
    bool Find(const MerkmalNode *ANode, TovkMerkmalItem *&Item) const;
    bool FindKey(const QVariant &AKey, TovkMerkmalItem *&Item) const;
    int IndexOf(const TovkMerkmalItem *AItem) const { return m_items.indexOf(AItem); }
    void MakeTree(MerkmalNodeBuilder &ATree, bool Verstoesse, MerkmalNode *AParent);
    void RefreshRiskPoints();
    void SaveExpanded();
    void SetAllVisible();
    MerkmalTreeHost *host() const { return m_host; }

    // Takes the row out of this list without freeing it; the caller owns it.
    TovkMerkmalItem *take(TovkMerkmalItem *AItem);
    // Takes over a row from another list at Index (appended when Index < 0 or beyond the end).
    void adopt(int Index, TovkMerkmalItem *AItem);
    // The list is AItem's own or lies below it: AItem put into it would hold itself, in a ring gone from the tree.
    bool liesBelow(const TovkMerkmalItem *AItem) const;
    // Each row before its children.
    void forEachDepthFirst(const std::function<void(TovkMerkmalItem *)> &Visit) const;

private:
    TovkMerkmalItem *created(int Index);

    MerkmalTreeHost *m_host;
    TovkMerkmalItem *m_parent;
    QList<TovkMerkmalItem *> m_items;
};

// The feature columns of the tree and their collection. The collection also says which fixed columns the tree
// shows before them (caption, check points, risk, image) and lays out the tree's columns and bands from all of
// them; every change fires OnChange, on which the control rebuilds its columns.

class TovkMerkmalColumn {
public:
    // Raises EovkException without a collection.
    explicit TovkMerkmalColumn(TovkMerkmalColumns *Collection);
    ~TovkMerkmalColumn();
    TovkMerkmalColumn(const TovkMerkmalColumn &) = delete;
    TovkMerkmalColumn &operator=(const TovkMerkmalColumn &) = delete;

    QString BandName() const { return m_bandName; }
    void setBandName(const QString &Value);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &Value);
    int CheckBit() const { return m_checkBit; }
    // Kept within -1 and 32.
    void setCheckBit(int Value);
    QString FieldName;
    bool Visible() const { return m_visible; }
    void setVisible(bool Value);
    int Width() const { return m_width; }
    void setWidth(int Value);
    QVariant Key;
    // The built tree column, -1 while hidden or not built.
    int Column() const { return m_column; }
    void setColumn(int Value) { m_column = Value; }
    int Index() const;
    TovkMerkmalColumns *Collection() const { return m_collection; }
    const QList<TovkMerkmalEditor *> &editors() const { return m_editors; }

private:
    friend class TovkMerkmalEditor;
    void changed();

    TovkMerkmalColumns *m_collection;
    QString m_bandName;
    QString m_caption;
    int m_checkBit = -1;
    bool m_visible = true;
    int m_width = 50;
    int m_column = -1;
    QList<TovkMerkmalEditor *> m_editors;
};

// One built column of the tree, in the order the tree shows them.
struct MerkmalTreeColumn {
    enum Kind { Caption, KtrPkt, Risk, Image, Feature };
    Kind kind = Caption;
    QString caption;
    int width = 50;
    bool tabStop = false;
    int band = 0;
    TovkMerkmalColumn *feature = nullptr;
};

struct MerkmalTreeLayout {
    QStringList bands;
    QList<MerkmalTreeColumn> columns;
};

class TovkMerkmalColumns {
public:
    TovkMerkmalColumns() = default;
    ~TovkMerkmalColumns();
    TovkMerkmalColumns(const TovkMerkmalColumns &) = delete;
    TovkMerkmalColumns &operator=(const TovkMerkmalColumns &) = delete;

    int Count() const { return m_columns.size(); }
    TovkMerkmalColumn *GetItem(int Index) const { return m_columns.at(Index); }
    TovkMerkmalColumn *Add();
    void Delete(int Index);
    void Clear();
    int indexOfColumn(const TovkMerkmalColumn *Column) const { return m_columns.indexOf(Column); }

    QString MainBandCaption() const { return m_mainBandCaption; }
    void setMainBandCaption(const QString &Value) { setAndFire(m_mainBandCaption, Value); }
    QString MainCaption() const { return m_mainCaption; }
    void setMainCaption(const QString &Value) { setAndFire(m_mainCaption, Value); }
    bool Verstoesse() const { return m_verstoesse; }
    void setVerstoesse(bool Value) { setAndFire(m_verstoesse, Value); }
    QString KtrPktCaption() const { return m_ktrPktCaption; }
    void setKtrPktCaption(const QString &Value) { setAndFire(m_ktrPktCaption, Value); }
    bool Risiko() const { return m_risiko; }
    void setRisiko(bool Value) { setAndFire(m_risiko, Value); }
    QString RisikoCaption() const { return m_risikoCaption; }
    void setRisikoCaption(const QString &Value) { setAndFire(m_risikoCaption, Value); }
    bool Images() const { return m_images; }
    void setImages(bool Value) { setAndFire(m_images, Value); }
    QString ImageCaption() const { return m_imageCaption; }
    void setImageCaption(const QString &Value) { setAndFire(m_imageCaption, Value); }
    std::function<void()> OnChange;

    // By built tree column.
    bool Find(int AColumn, TovkMerkmalColumn *&Col) const;
    int IndexOf(int AColumn) const;
    bool FindKey(const QVariant &AKey, TovkMerkmalColumn *&Col) const;
    // The tree's columns and bands; each shown feature column learns its built column, hidden ones lose theirs.
    MerkmalTreeLayout RefreshColumns(bool ShowBands);

    void changed();

private:
    template <class T> void setAndFire(T &Field, const T &Value)
    {
        Field = Value;
        changed();
    }

    QList<TovkMerkmalColumn *> m_columns;
    QString m_mainBandCaption;
    QString m_mainCaption;
    bool m_verstoesse = false;
    QString m_ktrPktCaption;
    bool m_risiko = false;
    QString m_risikoCaption;
    bool m_images = false;
    QString m_imageCaption;
    bool m_destroying = false;
};

// One cell of the feature tree and the control's list of all cells. A cell keeps its shown Value and its typed or
// key value KeyValue; how the two follow each other depends on the cell's type. Writes of a shown row repaint
// the cell and reach the open in-place editor; SetValues loads stored values and mirrors them into the cell's
// trace parameter.

class TovkMerkmalEditor {
public:
    // Listed with the row, the column and the list; cleared.
    TovkMerkmalEditor(TovkMerkmalEditors *AList, TovkMerkmalItem *AItem, TovkMerkmalColumn *AColumn);
    virtual ~TovkMerkmalEditor();
    TovkMerkmalEditor(const TovkMerkmalEditor &) = delete;
    TovkMerkmalEditor &operator=(const TovkMerkmalEditor &) = delete;

    QString Alias;
    TovkEditorType EditorType() const { return m_editorType; }
    void setEditorType(TovkEditorType Value);
    const QVariant &Value() const { return m_value; }
    void setValue(const QVariant &AValue);
    const QVariant &KeyValue() const { return m_keyValue; }
    void setKeyValue(const QVariant &AKeyValue);
    QVariant DefaultValue;
    bool IsDefault() const { return m_isDefault; }
    void SetIsDefault(bool Value = true) { m_isDefault = Value; }
    TovkMerkmalEditorMode Mode = emNormal;
    int DutyGroup = 0;
    int ConditionalDutyGroup = 0;
    int RadioGroup = 0;
    bool ReadOnly() const { return m_readOnly || m_editorType == etLabel; }
    void setReadOnly(bool Value) { m_readOnly = Value; }
    bool Calculated = false;
    bool AcceptNoMatch = false;
    QString MatchDef;
    TovkKeyType KeyType = ktID;
    QString DisplayFormat;
    QString EditMask;
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int Value) { m_maxLength = qMax(-1, Value); }
    double MinValue = 0;
    double MaxValue = 0;
    TovkRiskType RiskType = rtNone;
    double RiskPoints() const { return m_riskPoints; }
    // Refreshes the row's sum.
    void setRiskPoints(double Value);
    QString RiskResultField;
    QString TraceParam;
    QVariant GewichtKeyValue;
    bool ExtPopupMenu = false;
    QFont Font;
    TovkMerkmalItem *Item() const { return m_item; }
    TovkMerkmalColumn *Column() const { return m_column; }
    bool Focused() const;

    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    double AsFloat() const;
    QString AsString() const;
    double AsRisiko() const;

    bool CanFocus() const { return m_editorType != etLabel && !ReadOnly(); }
    void Clear(bool ADefault);
    bool IsDutyField() const { return Mode == emRequired; }
    bool IsEmpty() const;
    void SetValues(const QVariant &AValue, const QVariant &AKeyValue);
    // Stores values as the in-place editor reports them: no repaint, no write into the in-place editor.
    void storeValue(const QVariant &AValue)
    {
        m_value = AValue;
        m_isDefault = false;
    }
    void storeKeyValue(const QVariant &AKeyValue) { m_keyValue = AKeyValue; }
    // Writes the trace parameter from the cell (SetValues, the in-place editor, RefreshTraceParams).
    void writeTraceParam() const;
    // The display text of a match key through the cell's match definition.
    QString lookupMatchText(const QVariant &AKey) const;
    bool isShown() const;

private:
    MerkmalTreeHost *host() const;
    void valueFromKey();

    TovkMerkmalEditors *m_list;
    TovkMerkmalItem *m_item;
    TovkMerkmalColumn *m_column;
    TovkEditorType m_editorType = etText;
    QVariant m_value;
    QVariant m_keyValue;
    bool m_isDefault = false;
    bool m_readOnly = false;
    int m_maxLength = -1;
    double m_riskPoints = 0;
};

class TovkMerkmalEditors {
public:
    explicit TovkMerkmalEditors(MerkmalTreeHost *MerkmalsBaum)
        : m_host(MerkmalsBaum)
    {
    }
    ~TovkMerkmalEditors();
    TovkMerkmalEditors(const TovkMerkmalEditors &) = delete;
    TovkMerkmalEditors &operator=(const TovkMerkmalEditors &) = delete;

    MerkmalTreeHost *MerkmalsBaum() const { return m_host; }
    // Raises EovkException when the cell has an editor already.
    TovkMerkmalEditor *Add(TovkMerkmalItem *AItem, TovkMerkmalColumn *AColumn);
    void Clear();
    void ClearValues(bool ADefaults);
    void RestoreAllDefaults() { ClearValues(true); }
    int Count() const { return m_editors.size(); }
    bool Find(const TovkMerkmalItem *AItem, const TovkMerkmalColumn *AColumn, TovkMerkmalEditor *&Editor) const;
    bool FindByKeys(const QVariant &AItemKey, const QVariant &AColKey, TovkMerkmalEditor *&Editor) const;
    int IndexOf(const TovkMerkmalEditor *AEditor) const { return m_editors.indexOf(AEditor); }
    TovkMerkmalEditor *GetItem(int Index) const { return m_editors.at(Index); }
    const QList<TovkMerkmalEditor *> &all() const { return m_editors; }

private:
    friend class TovkMerkmalEditor;
    MerkmalTreeHost *m_host;
    QList<TovkMerkmalEditor *> m_editors;
};
