#pragma once

// Where a window goes when it is shown: as designed, where the window system puts it, or centred on the screen,
// the desktop, the main window or the window of its owner.

class QWidget;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// Designed and default positions leave the window where it is (a stored placement may apply); the others centre it.
bool isCentredPosition(TPosition Position);
// Centres the window as the position says: on the primary screen, on the desktop of all screens, on the shown main
// window (the screen without one) or on its owner's window (the main window without one). A window centred on a
// window never starts above or left of the desktop. Designed and default positions change nothing.
void placeFormAtPosition(QWidget *Form, TPosition Position);

// Places a drop-down of the control on the screen that holds the control: below it, above it where there is no room
// below, shifted left where there is none to the right, and no larger than that screen, so that every row and button
// of it can be reached. A drop-down not yet sized takes its size hint.
void placeDropDown(QWidget *DropDown, const QWidget *Control);
