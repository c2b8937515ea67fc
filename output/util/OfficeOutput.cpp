#include "OfficeOutput.h"

#include "Folders.h"
#include "Messages.h"

#include "platform/Desktop.h"
#include "platform/office/OfficeHandOff.h"

namespace tarvik {

void installOfficeHandOff() {
    auto& handOff = officeHandOff();
    handOff.folder = [] { return HostFolder() + QStringLiteral("我的计算书/"); };
    handOff.show = [](const QString& path) {
        if (!openWithDesktop(path)) {
            ShowInfo(path);
        }
    };
}

} // namespace tarvik
