#pragma once

// What the component helpers ask of an edit whose class they do not know: enabling in the framework's sense
// (read-only, out of the tab order and coloured while disabled). Widgets implement it besides their Qt base.
class IovkEditControl {
public:
    virtual ~IovkEditControl() = default;
    // With bKeepEnableState the state this call leaves stays, whatever later calls ask.
    virtual void enable(bool bEnable, bool bKeepEnableState) = 0;
};
