#include "platform/core/WholeFileSave.h"

#include <QSaveFile>

bool saveWholeFile(const QString &fileName, QByteArrayView bytes, QString *error)
{
    QSaveFile file(fileName);
    // The explicit flush: a short write of the last buffer sets no error commit would see, and it would put the
    // cut-off file in place.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size()
        && file.flush() && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}
