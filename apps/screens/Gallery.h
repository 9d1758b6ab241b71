#pragma once

// The gallery page beside the pictures: index.html with each window's title above its picture.

#include <QList>
#include <QString>

struct ScreenEntry;

// False when the page cannot be written.
bool writeGallery(const QString &Folder, const QList<ScreenEntry> &Entries);
