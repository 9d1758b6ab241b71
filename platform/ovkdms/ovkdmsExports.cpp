// The exported functions of libovkdms.so: texts in and out as UTF-16, no exception across them.

#include "platform/ovkdms/DocumentFiling.h"
#include "platform/ovkdms/DocumentFilter.h"
#include "platform/ovkdms/ovkdms.h"

#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// Negative, to stay apart from the FilingResult values 1 to 3 that add_D0303 also returns.
constexpr int Failed = -1;

// Reads up to the terminating zero; a null pointer counts as an empty text.
QString text(const char16_t *Value)
{
    return Value ? QString::fromUtf16(Value) : QString();
}

// A copy that the caller gives back to ovkdms_FreeText.
char16_t *handedOut(const QString &Value)
{
    // One unit more for the terminating zero: "abc" takes 8 bytes.
    const size_t bytes = (size_t(Value.size()) + 1) * sizeof(char16_t);
    auto *copy = static_cast<char16_t *>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, Value.utf16(), bytes);
    return copy;
}

} // namespace

extern "C" {

int d0303_Filter(const char16_t *ID, int IsEstablishment, int MDFilter, int Restricted, char16_t **Filter)
{
    if (!Filter)
        return Failed;
    *Filter = nullptr;
    // Catches everything, because the caller on the other side of the C interface cannot handle a
    // C++ exception.
    try {
        *Filter = handedOut(documentFilter(text(ID), IsEstablishment != 0, MDFilter != 0, Restricted != 0));
        return *Filter ? 0 : Failed;
    } catch (...) {
        return Failed;
    }
}

int add_D0303(struct pg_conn *Connection, const char16_t *ObjectID, const char16_t *DocumentKind,
    const char16_t *ReportSID, const char16_t *TableName, const char16_t *TableID, const char16_t *Title,
    const char16_t *File, int, int, int, int, int, int, int, int, const char16_t *Remark, int,
    const char16_t *ImportSource, const char16_t *ImportID, const char16_t *ParentID, const char16_t *, int, int,
    char16_t **DocumentID)
{
    // Tested before any work, so that no document is filed whose key could not be handed back.
    if (!DocumentID)
        return Failed;
    *DocumentID = nullptr;
    try {
        // The values are matched to the fields of DocumentToFile by position alone. All are
        // QString, so the compiler would not notice two of them swapped; the order here must
        // follow the struct.
        const DocumentToFile document { text(ObjectID), text(DocumentKind), text(ReportSID), text(TableName),
            text(TableID), text(Title), text(File), text(Remark), text(ImportSource), text(ImportID), text(ParentID) };
        QString id;
        const FilingResult result = fileDocument(Connection, document, id);
        // The reason goes out as its number, for example 2 for an unreadable file, and DocumentID
        // stays null.
        if (result != FilingResult::Filed)
            return int(result);
        *DocumentID = handedOut(id);
        return *DocumentID ? 0 : Failed;
    } catch (...) {
        return Failed;
    }
}

void ovkdms_FreeText(char16_t *Text)
{
    // Belongs to the malloc in handedOut; the two must change together.
    std::free(Text);
}
}
