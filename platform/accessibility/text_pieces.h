#pragma once

// The pieces of a text that a screen reader asks for one at a time: characters, words,
// sentences, lines, or the whole text.

#include <QAccessible>
#include <QString>

namespace platform {

struct TextPiece {
    QString text;
    int start = -1;  // -1 and -1 with an empty text: there is no such piece
    int end = -1;

    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

enum class PieceSide { Before, At, After };

// The piece of `text` at `offset` (-1 stands for the end of the text), or the one just before or
// just after it. The pieces cover the text without gaps: words alternate with the runs between
// them, a line ends with its line feed. At the end of the text the piece at the offset is the one
// that ends there, except for characters: no character stands at the end. Offsets outside the
// text have no piece.
TextPiece PieceOfText(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                      PieceSide side);

}  // namespace platform
