#pragma once

// Version resources. This system's files carry none; the version strings of the system's own modules are
// compiled into the program and found by the module's file name.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct WinVersionResource {
    quint16 language = 0;
    quint16 codePage = 0;
    // The string table of that translation: key and value.
    QList<QPair<QString, QString>> strings;

    // Language and code page as eight hex digits, the name of the string table ("040904E4").
    QString translation() const;
    // The string of the table; keys are found without regard to case. std::nullopt when absent.
    std::optional<QString> value(const QString &key) const;
};

// The version resource of an existing file that is one of the system's modules; std::nullopt otherwise.
std::optional<WinVersionResource> winVersionResource(const QString &fileName);
