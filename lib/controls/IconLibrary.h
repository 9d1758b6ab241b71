#pragma once

// The installation's icon libraries. A library is a folder <program folder>/../share/tavek/icons/<Library> with one
// icon file per image, named by the image's index ("22.xpm", "58.png"); share/icons/README.md describes them.

#include <QString>

class TovkImageList;

// The folder of the library beside the running program.
QString iconLibraryFolder(const QString &Library);

// Fills the list with the small (16 pixel) icons of the folder, each at the index its file names. An index without
// a file, or with a file that holds no image, gets an empty image, so that a button using it shows none; a missing
// folder leaves the list as it is.
void LoadIconFolder(const QString &Folder, TovkImageList *ImageList);
