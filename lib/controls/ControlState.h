#pragma once

// Enabling, showing and colouring any control in the framework's sense, whatever its class.

#include "lib/controls/ControlColors.h"

class QObject;
class QWidget;

// What a grid or tree list offers the helpers: copying its selected cells to the clipboard.
class IovkCopyCells {
public:
    virtual ~IovkCopyCells() = default;
    virtual void copySelectedCells() = 0;
};

// Parts of a composite are left alone unless forced; edits are enabled through their own operation without
// keeping the state, buttons through Enabled.
void ctrlEnable(QWidget *Control, bool bEnable, bool bForce);
void ctrlEnableAll(QWidget *Container, bool bEnable);
void ctrlSetVisible(QWidget *Control, bool bVisible);
TColor ctrlGetColor(QWidget *Control);
void ctrlSetColor(QWidget *Control, TColor Color, TColor FontColor);
// True when the component copied its selected cells.
bool ctrlCopyGridCells(QObject *Component);
