#pragma once

// What the cell delegate of the feature tree asks of its control: the focus, the background colour, whether
// pictures are shown, the in-place editors and the key handling.

#include "lib/controls/ControlColors.h"

#include <QModelIndex>
#include <QString>
#include <Qt>

class MerkmalEditButtons;
class QWidget;
class TovkMerkmalEditor;

class MerkmalCellHost {
public:
    virtual ~MerkmalCellHost() = default;
    // The cell lies in the row of the focused cell.
    virtual bool isFocusedNode(const QModelIndex &Index) const = 0;
    virtual int focusedColumn() const = 0;
    virtual TColor Color() const = 0;
    virtual bool showsImages() const = 0;
    virtual bool CanEdit() const = 0;
    // The buttons of the cell's in-place editor, which the cell shows while the editor is closed.
    virtual const MerkmalEditButtons &editButtons(const TovkMerkmalEditor *AEditor) const = 0;
    virtual QWidget *createInplace(QWidget *Parent, TovkMerkmalEditor *AEditor) = 0;
    virtual void setUpInplace(QWidget *Widget, TovkMerkmalEditor *AEditor) = 0;
    virtual void inplaceClosed(QWidget *Widget) = 0;
    // True when the key was consumed. Text is the character the keyboard typed (Caps Lock included).
    virtual bool KeyDown(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text = QString()) = 0;
};
