#pragma once

// The windows of the system, one entry each: the file name of its picture, its title in the gallery and the
// function that opens it with German texts and example content. A window that a later change adds gets one entry
// function in the file of its floor and one line in the list.

#include <QList>
#include <QString>

class ScreenShot;

struct ScreenEntry {
    QString name;
    QString title;
    void (*open)(ScreenShot &Shot);
};

const QList<ScreenEntry> &screenEntries();
