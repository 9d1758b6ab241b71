#pragma once

// The document-management library libovkdms.so as the plug-in binds it: its functions are linked by name, so the
// plug-in does not load without the library. The library and the plug-in share no memory manager: texts go in as
// NUL-terminated UTF-16 buffers that stay the caller's; a text coming out is allocated by the library and must be
// given back to ovkdms_FreeText. No exception crosses these functions; each returns 0 on success, another value
// when it failed, and then leaves its out text null.

// libpq's connection by name only; the library works in the caller's session and transaction.
struct pg_conn;

#define OVKDMS_EXPORT __attribute__((visibility("default")))

extern "C" {

// The filter condition for the documents of the record ID (an establishment when IsEstablishment is not 0).
OVKDMS_EXPORT int d0303_Filter(
    const char16_t *ID, int IsEstablishment, int MDFilter, int Restricted, char16_t **Filter);

// Files the document File for a register object; DocumentID receives the new document's key. The meaning of the
// values beyond those the callers pass belongs to the library.
OVKDMS_EXPORT int add_D0303(struct pg_conn *Connection, const char16_t *ObjectID, const char16_t *DocumentKind,
    const char16_t *ReportSID, const char16_t *TableName, const char16_t *TableID, const char16_t *Title,
    const char16_t *File, int Option1, int Option2, int Option3, int Option4, int Option5, int Option6, int Option7,
    int Option8, const char16_t *Remark, int Option9, const char16_t *ImportSource, const char16_t *ImportID,
    const char16_t *ParentID, const char16_t *Rights, int Option10, int Option11, char16_t **DocumentID);

// Releases a text that one of the functions above handed out; null is allowed.
OVKDMS_EXPORT void ovkdms_FreeText(char16_t *Text);
}
