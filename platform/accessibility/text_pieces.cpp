/*
 * Cuts a text into adjoining pieces and picks the one at, before or after an offset. PieceEdges
 * lists the cuts in rising order, and PieceOfText finds the offset among them, steps to a
 * neighbour if asked and copies that stretch out. Offsets count UTF-16 units, as QString does.
 */
#include "text_pieces.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The offsets where one piece ends and the next begins, 0 and the text's length included.
std::vector<int> PieceEdges(const QString& text, QAccessible::TextBoundaryType boundary)
{
    const int length = static_cast<int>(text.size());
    std::vector<int> edges{0};
    // Keeps the edges strictly rising and leaves the text's length to the final push_back; a
    // repeated edge would make an empty piece.
    const auto add = [&](int edge) {
        if (edge > edges.back() && edge < length) {
            edges.push_back(edge);
        }
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const QTextBoundaryFinder::BoundaryType type =
            boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
            : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                    : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder{type, text};
        // Each step moves forward or reports -1; the walk stops at the end of the text either way.
        for (qsizetype position = finder.toNextBoundary(); position > 0 && position < length;
             position = finder.toNextBoundary()) {
            // Word boundaries also fall inside a run of punctuation and spaces, where no word
            // starts or ends. Skipping those keeps the run whole: "a, b" gives the edges 0, 1, 3,
            // 4.
            if (finder.boundaryReasons() &
                (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) {
                add(static_cast<int>(position));
            }
        }
        break;
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        for (int feed = static_cast<int>(text.indexOf(u'\n')); feed >= 0;
             feed = static_cast<int>(text.indexOf(u'\n', feed + 1))) {
            // "ab\ncd" gives the edges 0, 3, 5. In "ab\n" the edge after the feed equals the
            // length and is refused, so no empty last line appears.
            add(feed + 1);
        }
        break;
    case QAccessible::NoBoundary:
        break;
    }
    edges.push_back(length);
    return edges;
}

}  // namespace

TextPiece PieceOfText(const QString& text, int offset, QAccessible::TextBoundaryType boundary, PieceSide side)
{
    const int length = static_cast<int>(text.size());
    if (offset == -1) {
        offset = length;
    }
    if (text.isEmpty() || offset < 0 || offset > length) {
        return {};
    }
    const std::vector<int> edges = PieceEdges(text, boundary);
    const int pieces = static_cast<int>(edges.size()) - 1;
    // The piece whose start is the last edge at or before the offset.
    int index = static_cast<int>(std::upper_bound(edges.begin(), edges.end(), offset) - edges.begin()) - 1;
    // At the end the search yields `pieces`, one past the last piece. Characters keep that index,
    // so At finds nothing and Before finds the last character.
    if (offset == length && boundary != QAccessible::CharBoundary) {
        index = pieces - 1;
    }
    if (side == PieceSide::Before) {
        --index;
    } else if (side == PieceSide::After) {
        ++index;
    }
    if (index < 0 || index >= pieces) {
        return {};
    }
    const int start = edges[static_cast<std::size_t>(index)];
    // There is one more edge than there are pieces, so index + 1 is in range here.
    const int end = edges[static_cast<std::size_t>(index) + 1];
    return {text.mid(start, end - start), start, end};
}

}  // namespace platform
