#pragma once

// The columns that the options dialog edits, of a data grid or a data tree list alike. A column is addressed by its
// position in the header (the order the user sees); each has a field name, a caption, a width and a visibility.

#include <QString>

#include <functional>

class QHeaderView;
class TField;
class TovkDBGrid;
class TovkDBTreeList;

class GridOptionColumns {
public:
    // The grid's captions are its own; a column tagged not configurable is left to the form.
    static GridOptionColumns ofGrid(TovkDBGrid &Grid);
    // The tree's captions are its fields' display labels; every column is configurable.
    static GridOptionColumns ofTree(TovkDBTreeList &Tree);

    int count() const;
    bool configurable(int Position) const;
    QString fieldName(int Position) const;
    QString caption(int Position) const;
    // A hidden column's too: the width it will have when shown again.
    int width(int Position) const;
    bool visible(int Position) const;

    void setCaption(int Position, const QString &Caption);
    // A hidden column keeps the width for when it is shown; 0 or less changes nothing.
    void setWidth(int Position, int Width);
    void setVisible(int Position, bool Visible);

private:
    struct Access {
        std::function<TField *(int Column)> fieldAt;
        std::function<QString(int Column)> caption;
        std::function<void(int Column, const QString &Caption)> setCaption;
        std::function<bool(int Column)> configurable;
    };

    GridOptionColumns(QHeaderView *Header, Access Columns);
    int columnAt(int Position) const;

    QHeaderView *m_header;
    Access m_columns;
};
