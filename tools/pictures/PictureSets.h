// The picture sets of the modules, one source file each. Every set writes its JPEG files into
// the given folder and raises std::runtime_error when it cannot.
#pragma once

#include <QString>

namespace tarvik::pictures {

// "1.1.01.jpg", "1.1.02.jpg", "1.1.03.jpg"
void drawSteelBracketPictures(const QString& folder);

// "Lattice/双肢柱（缀条）.JPG", "Lattice/双肢柱（缀板）.JPG", "Lattice/三肢柱.JPG",
// "Lattice/四肢柱（缀条）.JPG", "Lattice/四肢柱（缀板）.JPG"
void drawLatticePictures(const QString& folder);

// The earlier build's formula pictures: "1.1.04.jpg" to "1.1.08.jpg", ten below "SteelStable/"
// and twenty below "SteelJoin/".
void drawEarlyFormulaPictures(const QString& folder);

} // namespace tarvik::pictures
