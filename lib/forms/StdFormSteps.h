#pragma once

// How a standard form's step turns its event's answer and its default operation into a result: the event runs
// first with iResult 0 and bDone false; unless it set bDone the default operation decides.

#include <functional>

struct TStdFormStepAnswer {
    int iResult = 0;
    bool bDone = false;
};

// An integer step: iResult when the handler took over, else the default's result.
inline int stepResult(const TStdFormStepAnswer &Answer, const std::function<int()> &Default)
{
    return Answer.bDone ? Answer.iResult : Default();
}

// A can-step: a non-zero iResult refuses even when the handler left the decision to the default.
inline bool canStepResult(const TStdFormStepAnswer &Answer, const std::function<bool()> &Default)
{
    return Answer.iResult == 0 && (Answer.bDone || Default());
}

// canEnableDetails and enableDetails: iResult counts only when the handler took over.
inline bool detailsStepResult(const TStdFormStepAnswer &Answer, const std::function<bool()> &Default)
{
    return Answer.bDone ? Answer.iResult == 0 : Default();
}
