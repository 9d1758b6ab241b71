// The stand-in of the document-management library until it is built: it files nothing and gives no filter, and
// says so through the result of each call.

#include "platform/ovkdms/ovkdms.h"

#include <cstdlib>

namespace {

// Returned by every call of the stand-in: the library is not available.
constexpr int NotAvailable = -1;

} // namespace

extern "C" {

int d0303_Filter(const char16_t *, int, int, int, char16_t **Filter)
{
    if (Filter)
        *Filter = nullptr;
    return NotAvailable;
}

int add_D0303(struct pg_conn *, const char16_t *, const char16_t *, const char16_t *, const char16_t *,
    const char16_t *, const char16_t *, const char16_t *, int, int, int, int, int, int, int, int, const char16_t *, int,
    const char16_t *, const char16_t *, const char16_t *, const char16_t *, int, int, char16_t **DocumentID)
{
    if (DocumentID)
        *DocumentID = nullptr;
    return NotAvailable;
}

void ovkdms_FreeText(char16_t *Text)
{
    std::free(Text);
}
}
