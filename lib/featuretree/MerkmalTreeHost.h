#pragma once

// What the rows, columns and cells of a feature tree ask of the control that shows them: whether a row is shown,
// repainting, the open in-place editor of the focused cell and the connection of the match cells. The control
// implements it; without a control (a model filled on its own) nothing is shown.

#include <QVariant>

class TovkCustomConnection;
class TovkMerkmalEditor;
class TovkMerkmalItem;
class TovkMerkmalItems;

class MerkmalTreeHost {
public:
    virtual ~MerkmalTreeHost() = default;
    // The row class of the control (GetItemClass).
    virtual TovkMerkmalItem *createItem(TovkMerkmalItems *AParent) = 0;
    // The row's node is freed (hidden or destroyed row).
    virtual void freeNode(TovkMerkmalItem *AItem) = 0;
    virtual void rowChanged(TovkMerkmalItem *AItem) = 0;
    virtual bool isExpanded(const TovkMerkmalItem *AItem) const = 0;
    virtual void cellChanged(TovkMerkmalEditor *AEditor) = 0;
    virtual bool isFocused(const TovkMerkmalEditor *AEditor) const = 0;
    // The cell is focused and its in-place editor open.
    virtual bool inplaceOpenFor(const TovkMerkmalEditor *AEditor) const = 0;
    // A written value goes into the open in-place editor (a blank value clears it).
    virtual void inplacePutValue(TovkMerkmalEditor *AEditor, const QVariant &AValue) = 0;
    // A written key goes into the open in-place editor; a match cell takes its Value from the edit's text.
    virtual void inplacePutKey(TovkMerkmalEditor *AEditor, const QVariant &AKey) = 0;
    virtual TovkCustomConnection *connection() const = 0;
    // The editor leaves every list: the control forgets it (focus, open in-place editor).
    virtual void editorRemoved(TovkMerkmalEditor *AEditor) = 0;
};
