#include "OfficeHandOff.h"

#include "platform/Codepage.h"
#include "platform/Error.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik {
namespace {

QString g_aimed;

// Names stay well below the 255 bytes a file name may take, leaving room for " (n)" and the
// extension.
constexpr int kMaxNameBytes = 200;

QString fileNameFrom(const QString& title) {
    QString name = cutToUtf8Bytes(withFileNameCharacters(title), kMaxNameBytes).trimmed();
    while (name.startsWith(u'.')) {
        name.remove(0, 1);
    }
    return name.isEmpty() ? QStringLiteral("文档") : name;
}

} // namespace

OfficeHandOff& officeHandOff() {
    static OfficeHandOff handOff;
    return handOff;
}

OfficeTarget takeOfficeTarget(const QString& title, const QString& extension) {
    if (!g_aimed.isEmpty()) {
        OfficeTarget target{g_aimed, false};
        g_aimed.clear();
        return target;
    }
    const auto& handOff = officeHandOff();
    const QString folder = handOff.folder ? handOff.folder() : QString();
    if (folder.isEmpty()) {
        throw Error(QStringLiteral("No folder is set for office documents"));
    }
    if (!QDir().mkpath(folder)) {
        throw Error(QStringLiteral("The folder %1 cannot be created").arg(folder));
    }
    const QDir dir(folder);
    const QString base = fileNameFrom(title);
    QString path = dir.filePath(base + u'.' + extension);
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extension));
    }
    return OfficeTarget{path, true};
}

void aimNextOfficeDocument(const QString& path) {
    g_aimed = path;
}

void handOffOfficeFile(const OfficeTarget& target) {
    const auto& handOff = officeHandOff();
    if (target.show && handOff.show) {
        handOff.show(target.path);
    }
}

} // namespace tarvik
