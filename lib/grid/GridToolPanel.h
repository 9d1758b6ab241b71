#pragma once

// The narrow tool panel at the left edge of a grid or tree list, its buttons and their glyphs.

#include "lib/controls/AlignLayout.h"

#include <QString>

class QAction;
class QWidget;
class TovkBitBtn;
class TovkImageList;
class TovkPanel;

// Makes room left of Control and puts the panel there, beside the control in its parent. Align is the control's
// alignment before the call; the control is left unaligned and its caller aligns it again.
void CreateGridToolPanel(QWidget *Control, TovkPanel *&Panel, TAlign Align);

// A button for the action at the top of the panel, below the buttons made before it; Height applies when above 0.
TovkBitBtn *CreateGridToolButton(
    TovkPanel *Panel, const QString &Suffix, const QString &ControlName, QAction *Action, int Height);

// Paints each button's glyph from the action's image once; Done stays unset while there are no images, so that a
// later call with images still paints. The owner resets Done when its images change.
void AdjustToolButtonGlyphs(bool &Done, const TovkImageList *Images, QWidget *Panel);
