// The earlier build's reports show several formulas as pictures where the main build writes them
// as text. Each picture here sets the same formula, symbol for symbol, as the line the main build
// writes at that place.
#include "FormulaLayout.h"
#include "PictureSets.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <stdexcept>

namespace tarvik::pictures {
namespace {

// The report shows a picture at 96 of its pixels to the inch unless the file states a finer
// resolution; these are drawn three times finer, so that they print sharp at their size.
constexpr int kDotsPerInch = 288;
// Letters of 14 points, a little larger than the report's 12-point text, as formulas are set.
constexpr double kLetterPixels = 14.0 * kDotsPerInch / 72;

struct FormulaPicture {
    const char* file;
    const char* markup;
};

// clang-format off
const FormulaPicture kPictures[] = {
    // The rebar support: span moment, support moment, deflection, column, reaction.
    {"1.1.04.jpg", "M_{1\\rm{max}} = 0.08q_1l^2 + 0.10q_2l^2"},
    {"1.1.05.jpg", "M_{2\\rm{max}} = -0.10q_1l^2 - 0.117q_2l^2"},
    {"1.1.06.jpg", "ν_{\\rm{max}} = \\frac{(0.677q_1 + 0.990q_2)l^4}{100EI}"},
    {"1.1.07.jpg", "σ = \\frac{N}{φA} + \\frac{M_w}{W} ≤ [f]"},
    {"1.1.08.jpg", "N_{\\rm{max}} = 0.617q_1l + 0.583q_2l"},

    // The steel member.
    {"SteelStable/0_1_1_1.JPG", "σ = \\frac{N}{A_n} ≤ f"},
    {"SteelStable/0_1_2_1.JPG", "σ = \\left(1 - 0.5\\frac{n_1}{n}\\right)\\frac{N}{A_n} ≤ f"},
    {"SteelStable/0_1_2_2.JPG", "σ = \\frac{N}{A} ≤ f"},
    {"SteelStable/1_1_3_3.JPG", "λ = \\frac{l}{i} ≤ [λ]"},
    {"SteelStable/1_1_3_1.JPG", "\\frac{N}{φA_n} ≤ f"},
    {"SteelStable/2_1_1_1.JPG", "\\frac{M_x}{γ_xW_{nx}} + \\frac{M_y}{γ_yW_{ny}} ≤ f"},
    {"SteelStable/2_1_2_1.JPG", "τ_{\\rm{max}} = \\frac{VS}{It_w} ≤ f_v"},
    {"SteelStable/2_1_4_1.JPG", "\\frac{M_x}{φ_bW_x} ≤ f"},
    {"SteelStable/2_1_4_1_2.JPG", "\\frac{M_y}{φ_bW_y} ≤ f"},
    {"SteelStable/2_1_5_1.JPG", "\\frac{M_x}{φ_bW_x} + \\frac{M_y}{γ_yW_{ny}} ≤ f"},

    // Butt welds: square faces, then the other faces' normal and shear stress.
    {"SteelJoin/1_2_1_11.JPG", "σ = \\frac{N}{l_wt} ≤ f_t^w或f_c^w"},
    {"SteelJoin/1_2_1_1.JPG", "σ = \\frac{N\\sin θ}{l_wt} ≤ f_t^w或f_c^w"},
    {"SteelJoin/1_2_1_2.JPG", "τ = \\frac{N\\cos θ}{l_wt} ≤ f_v^w"},
    // Fillet welds: force perpendicular, parallel, and at an angle.
    {"SteelJoin/2_2_1_1.JPG", "σ_f = \\frac{N}{h_el_w} ≤ β_ff_f^w"},
    {"SteelJoin/2_2_1_2.JPG", "τ_f = \\frac{N}{h_el_w} ≤ f_f^w"},
    {"SteelJoin/2_2_1_11.JPG", "σ_f = \\frac{N\\sin θ}{h_el_w}"},
    {"SteelJoin/2_2_1_21.JPG", "τ_f = \\frac{N\\cos θ}{h_el_w}"},
    {"SteelJoin/2_2_2_11.JPG", "\\sqrt{\\left(\\frac{σ_f}{β_f}\\right)^2 + τ_f^2} ≤ f_f^w"},
    // Ordinary bolts: shear, bearing and tension capacity, the two interaction conditions.
    {"SteelJoin/11_2_1_1.JPG", "N_v^b = \\frac{n_vπd^2f_v^b}{4}"},
    {"SteelJoin/11_2_1_2.JPG", "N_c^b = d∑tf_c^b"},
    {"SteelJoin/11_2_2_1.JPG", "N_t^b = \\frac{πd_e^2f_t^b}{4}"},
    {"SteelJoin/11_2_3_1.JPG",
     "\\sqrt{\\left(\\frac{N_v}{N_v^b}\\right)^2 + \\left(\\frac{N_t}{N_t^b}\\right)^2} ≤ 1"},
    {"SteelJoin/11_2_3_2.JPG", "N_v ≤ N_c^b"},
    // Rivets: the same five places.
    {"SteelJoin/12_2_1_1.JPG", "N_v^r = \\frac{n_vπd_0^2f_v^r}{4}"},
    {"SteelJoin/12_2_1_2.JPG", "N_c^r = d_0∑tf_c^r"},
    {"SteelJoin/12_2_2_1.JPG", "N_t^r = \\frac{πd_0^2f_t^r}{4}"},
    {"SteelJoin/12_2_3_1.JPG",
     "\\sqrt{\\left(\\frac{N_v}{N_v^r}\\right)^2 + \\left(\\frac{N_t}{N_t^r}\\right)^2} ≤ 1"},
    {"SteelJoin/12_2_3_2.JPG", "N_v ≤ N_c^r"},
    // Anchor bolts: tension capacity and the capacity condition.
    {"SteelJoin/13_2_1_1.JPG", "N_t^a = \\frac{πd_e^2f_t^a}{4}"},
    {"SteelJoin/13_2_1_2.JPG", "N_t^a ≥ N_t"},
};
// clang-format on

void drawFormula(const QString& fileName, const QString& markup) {
    const Formula formula(markup, kLetterPixels);
    const double margin = 0.3 * kLetterPixels;
    QImage image(static_cast<int>(std::ceil(formula.width() + 2 * margin)),
                 static_cast<int>(std::ceil(formula.ascent() + formula.descent() + 2 * margin)),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(kDotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        formula.paint(painter, QPointF(margin, margin + formula.ascent()));
    }
    if (!image.save(fileName, "JPEG", 95)) {
        throw std::runtime_error("cannot write " + fileName.toStdString());
    }
}

} // namespace

void drawEarlyFormulaPictures(const QString& folder) {
    const QDir dir(folder);
    for (const char* subfolder : {"SteelStable", "SteelJoin"}) {
        if (!dir.mkpath(QString::fromLatin1(subfolder))) {
            throw std::runtime_error("cannot make the folder " +
                                     dir.filePath(QString::fromLatin1(subfolder)).toStdString());
        }
    }
    for (const FormulaPicture& picture : kPictures) {
        drawFormula(dir.filePath(QString::fromUtf8(picture.file)),
                    QString::fromUtf8(picture.markup));
    }
}

} // namespace tarvik::pictures
