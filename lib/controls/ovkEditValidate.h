#pragma once

// The validation event of the edits: it sees the value about to be taken and may reject it with a text.

#include <QString>
#include <QVariant>

#include <functional>

class QObject;

using TovkEditValidateEvent
    = std::function<void(QObject *Sender, QVariant &DisplayValue, QString &ErrorText, bool &Error)>;
