// A small digit over or under the blank of a caption, as the unit and index captions of the
// module forms write an exponent ("mm 2") or a subscript ("n 1") apart from the text.
#pragma once

class QLabel;

namespace tarvik {

enum class DigitPlace { Exponent, Subscript };

// Makes digit a small child of caption kept at the caption's last blank, wherever the layout
// puts or sizes the caption.
void attachSmallDigit(QLabel& caption, QLabel& digit, DigitPlace place = DigitPlace::Exponent);

} // namespace tarvik
