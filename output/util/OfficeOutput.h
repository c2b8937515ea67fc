// Where the plug-in's office documents land: the host folder's "我的计算书", shown in the
// desktop's application for the kind of file, or named in a message where nobody can see
// windows.
#pragma once

namespace tarvik {

void installOfficeHandOff();

} // namespace tarvik
