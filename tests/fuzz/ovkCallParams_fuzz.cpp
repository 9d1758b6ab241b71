// The call-parameter text and the codes of the standard forms: any values give a text, any code and any handle
// number read as a member or as none.

#include "lib/foundation/ovkCallParams.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    TovkCallParams params;
    InitCallParams(params);
    params.sCaption = input.text(0);
    params.sModus = input.text(1);
    params.sFormstyle = input.text(2);
    params.sViewmode = input.text(3);
    params.sParams = input.text(4);
    params.sSQL_Text = input.text(5);
    params.sLabel = input.text(6);
    params.sResult = input.text(7);
    params.iSID = int(input.number(8));
    const QString text = CallParamsToText(params);
    FUZZ_CHECK(text.startsWith(QLatin1String("[CallParams]")));

    TovkStdFormParamsObj::modus2str(TovkStdFormParamsObj::str2modus(input.text(1)));
    TovkStdFormParamsObj::formstyle2str(TovkStdFormParamsObj::str2formstyle(input.text(2)));
    TovkStdFormDBGridParamsObj::viewmode2str(TovkStdFormDBGridParamsObj::str2viewmode(input.text(3)));
    TovkStdFormDBGridParamsObj::str2viewmodes(input.text(3));
    CallParamsCallBackFromHandle(input.number(9));
    CallParamsIconsFromHandle(input.number(10));
    return 0;
}
