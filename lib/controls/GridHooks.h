#pragma once

// What the component helpers ask of a grid or tree list, which are built on the floor above the controls.
class IovkGridControl {
public:
    virtual ~IovkGridControl() = default;
    // Copies the selected cells to the clipboard.
    virtual void copySelectedCells() = 0;
    virtual void setFlatMode(bool bFlat) = 0;
};
