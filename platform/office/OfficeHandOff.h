// Where the office stand-ins put a document once it is made visible, and how it reaches the
// user. The plug-in sets the folder and the way to show a file when it loads; a host tool may
// aim the next document at a file of its own instead.
#pragma once

#include <QString>

#include <functional>

namespace tarvik {

struct OfficeHandOff {
    // The folder a visible document is written into, with a trailing '/'.
    std::function<QString()> folder;
    // Hands a written file to the user: the desktop's application for its kind, or a message
    // naming the file where nobody can see windows.
    std::function<void(const QString& path)> show;
};
OfficeHandOff& officeHandOff();

struct OfficeTarget {
    QString path; // the file to write; its extension says the format
    bool show;    // whether to hand it to the user once written
};

// The file the next visible document goes to. An aimed file is used once and not shown.
// Otherwise a new file in the hand-off folder named after the title (characters a file name
// cannot hold replaced, cut to a length every file system takes) with the extension; an
// existing file is never overwritten: " (2)", " (3)", ... is added to the name instead.
// Raises an Error when no folder is set or it cannot be created.
OfficeTarget takeOfficeTarget(const QString& title, const QString& extension);

// Aims the next visible document at this file (a host tool's output file).
void aimNextOfficeDocument(const QString& path);

// Shows a written file when the target says so.
void handOffOfficeFile(const OfficeTarget& target);

} // namespace tarvik
