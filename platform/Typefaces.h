// The faces the plug-in draws its documents' fonts with. Reports name 宋体 (a Song serif) and
// Times New Roman, which Linux systems seldom have; left to the system's matching, Chinese text
// comes out in whatever Hei (sans-serif) face is installed. Each of those names therefore
// stands for installed serif faces: Latin letters and digits in a face metric-compatible with
// Times New Roman, Chinese in a Song face with a real bold weight, as Chinese documents pair
// them. Documents keep the names they use, so that a word processor that has the original
// fonts uses them.
#pragma once

#include <QString>

namespace tarvik {

// Tells Qt's font matching, for the whole process and once, which installed faces stand for
// the document font names: from then on every output the plug-in draws itself (PDF, print,
// the preview editor's screen, screenshots) uses the same faces. A system that has a font of
// the document's name keeps using it. Call it before anything is drawn; calling it again does
// nothing.
void useRenderingFaces();

// The installed Song face that draws Chinese text; empty when none of the faces is installed.
QString songFace();

} // namespace tarvik
