// The pieces of text a screen reader asks the window's texts for, one character, word, sentence,
// line or the whole text at a time, at, before and after an offset: every text answers every
// offset, the end of the text and offsets outside it included.

#include "platform/accessibility/accessibility.h"
#include "platform/accessibility/text_pieces.h"
#include "platform/controls/track_bar.h"
#include "support/controls_by_name.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QList>
#include <QTest>

#include <climits>
#include <utility>

namespace {

using platform::PieceSide;

// One expected answer: the offset to ask with and the piece that should come back. The range is
// half-open, so in "15" the answer {1, "5", 1, 2} covers the single character at 1, and the length
// of the text equals end minus start.
struct Answer {
    // The constructors below suppress the implicit default one, so it is asked for explicitly. It
    // yields the members' initial values, an empty piece at -1, -1.
    Answer() = default;
    // Takes text that is already a QString; the literal constructor below delegates here, and
    // Nothing uses it directly.
    Answer(int offset, QString text, int start, int end)
        : offset{offset}, text{std::move(text)}, start{start}, end{end}
    {
    }
    // The tables below write the expected pieces as UTF-8 literals.
    Answer(int offset, const char* text, int start, int end)
        : Answer{offset, QString::fromUtf8(text), start, end}
    {
    }

    int offset = 0;
    QString text;
    int start = -1;
    int end = -1;
};

using Answers = QList<Answer>;
using Boundaries = QList<QAccessible::TextBoundaryType>;

constexpr auto kChar = QAccessible::CharBoundary;
constexpr auto kWord = QAccessible::WordBoundary;
constexpr auto kSentence = QAccessible::SentenceBoundary;
constexpr auto kParagraph = QAccessible::ParagraphBoundary;
constexpr auto kLine = QAccessible::LineBoundary;
constexpr auto kNone = QAccessible::NoBoundary;

// No piece: an empty text at -1, -1.
Answer Nothing(int offset)
{
    return {offset, QString{}, -1, -1};
}

const char* SideName(PieceSide side)
{
    // Falls through to "after" for anything that is neither Before nor At.
    return side == PieceSide::Before ? "before" : side == PieceSide::At ? "at" : "after";
}

// Gives the boundary's part of a row tag, so a failing row can be told from its siblings that
// share the same text and side.
const char* BoundaryName(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return "char";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "none";
    }
    // Reached only for a value that none of the cases lists.
    return "?";
}

// Adds one row per boundary, all with the same answers, so a table is shared only where those
// boundaries cut the text alike. The name goes into the tag and also into the first column, where
// the test uses it to find the control. The enums travel as int to match the column types, and the
// test casts them back. The values must follow the order in which the columns were added.
void AddRows(const char* what, const Boundaries& boundaries, PieceSide side, const Answers& answers)
{
    for (const QAccessible::TextBoundaryType boundary : boundaries) {
        QTest::addRow("%s %s %s", what, BoundaryName(boundary), SideName(side))
            << QString::fromUtf8(what) << static_cast<int>(boundary) << static_cast<int>(side) << answers;
    }
}

// For texts that are a single word, such as "15": word, sentence, paragraph, line and whole text
// all give the same piece.
const Boundaries kAllButChar{kWord, kSentence, kParagraph, kLine, kNone};
// For texts of several words on one line: the word boundary cuts them up and so needs tables of
// its own, while these four still give the whole text.
const Boundaries kWholeText{kSentence, kParagraph, kLine, kNone};

// Turns the side, which is data in the tables, into the matching method of the accessible text.
// The range comes back through start and end, which the called method has to fill in.
QString Ask(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType boundary,
            PieceSide side, int* start, int* end)
{
    switch (side) {
    case PieceSide::Before:
        return text->textBeforeOffset(offset, boundary, start, end);
    case PieceSide::At:
        return text->textAtOffset(offset, boundary, start, end);
    case PieceSide::After:
        return text->textAfterOffset(offset, boundary, start, end);
    }
    // No side matched: an empty string is returned and start and end stay as the caller set them.
    return {};
}

}  // namespace

// Lets Answer be held in a QVariant, and with it QList<Answer>, which the "answers" columns need.
// It has to stand at global scope and ahead of the test class that uses those columns.
Q_DECLARE_METATYPE(Answer)

class TextQueriesTest : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it builds the application object, which is the latest moment at
    // which the platform can still be chosen.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row added here.
    void windowTextsAnswerEveryQuery_data()
    {
        // The object column holds a control's name, optionally followed by " moved", which the
        // test strips off again and takes as an order to move the pointer first.
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("side");
        QTest::addColumn<Answers>("answers");

        // A caption: "Inclinaison".
        AddRows("Label2", {kChar}, PieceSide::At,
                {Nothing(-2),
                 Nothing(-1),
                 {0, "I", 0, 1},
                 {5, "n", 5, 6},
                 {10, "n", 10, 11},
                 Nothing(11),
                 Nothing(12)});
        // Offset -1 stands for the end of the text, so it answers as 11 does: the character before
        // the end is the "n" at 10 to 11. At the end itself no character starts, which is why the
        // table above has nothing for -1 and 11. Offset -2 has no such meaning and gives nothing.
        AddRows("Label2", {kChar}, PieceSide::Before,
                {Nothing(-2), {-1, "n", 10, 11}, Nothing(0), {5, "i", 4, 5}, {11, "n", 10, 11}, Nothing(12)});
        // From the last character, at 10, there is nothing further on, and likewise from the end,
        // whether given as 11 or -1.
        AddRows("Label2", {kChar}, PieceSide::After,
                {Nothing(-2),
                 Nothing(-1),
                 {0, "n", 1, 2},
                 {5, "a", 6, 7},
                 Nothing(10),
                 Nothing(11),
                 Nothing(12)});
        // Unlike a character, a larger piece is still found at the end of the text: 11 and -1 both
        // give the last piece, here the only one. One step further out, at -2 and 12, there is
        // nothing.
        AddRows("Label2", kAllButChar, PieceSide::At,
                {Nothing(-2),
                 {-1, "Inclinaison", 0, 11},
                 {0, "Inclinaison", 0, 11},
                 {5, "Inclinaison", 0, 11},
                 {11, "Inclinaison", 0, 11},
                 Nothing(12)});
        // The text is one single piece for these boundaries, so it has no neighbour on either
        // side, whatever the offset.
        for (const PieceSide side : {PieceSide::Before, PieceSide::After}) {
            AddRows("Label2", kAllButChar, side,
                    {Nothing(-2), Nothing(-1), Nothing(0), Nothing(5), Nothing(11), Nothing(12)});
        }

        // The speed's value label, "15".
        AddRows("etiqv", {kChar}, PieceSide::At,
                {Nothing(-1), {0, "1", 0, 1}, {1, "5", 1, 2}, Nothing(2), Nothing(3)});
        AddRows("etiqv", {kChar}, PieceSide::Before,
                {{-1, "5", 1, 2}, Nothing(0), {1, "1", 0, 1}, {2, "5", 1, 2}, Nothing(3)});
        AddRows("etiqv", {kChar}, PieceSide::After, {Nothing(-1), {0, "5", 1, 2}, Nothing(1), Nothing(2)});
        // The extreme int values must answer like any other offset outside the text, so a sum or
        // difference formed with the offset must not wrap round into the valid range.
        AddRows("etiqv", kAllButChar, PieceSide::At,
                {Nothing(INT_MIN),
                 Nothing(-2),
                 {-1, "15", 0, 2},
                 {0, "15", 0, 2},
                 {1, "15", 0, 2},
                 {2, "15", 0, 2},
                 Nothing(3),
                 Nothing(INT_MAX)});
        for (const PieceSide side : {PieceSide::Before, PieceSide::After}) {
            AddRows("etiqv", kAllButChar, side,
                    {Nothing(INT_MIN), Nothing(-1), Nothing(0), Nothing(2), Nothing(INT_MAX)});
        }

        // The speed bar's text, "15 m/s": the value with its unit.
        AddRows("vbar", {kWord}, PieceSide::At,
                {{-1, "s", 5, 6}, {0, "15", 0, 2}, {2, " ", 2, 3}, {6, "s", 5, 6}, Nothing(7)});
        // The words of "15 m/s" are "15", " ", "m", "/" and "s". The end, as -1 or 6, belongs to
        // "s" at 5 to 6, so the piece before it is "/" at 4 to 5.
        AddRows("vbar", {kWord}, PieceSide::Before, {{-1, "/", 4, 5}, {6, "/", 4, 5}, Nothing(0)});
        AddRows("vbar", kWholeText, PieceSide::At,
                {Nothing(-2), {-1, "15 m/s", 0, 6}, {0, "15 m/s", 0, 6}, {6, "15 m/s", 0, 6}, Nothing(7)});
        AddRows("vbar", {kChar}, PieceSide::At, {{5, "s", 5, 6}, Nothing(6)});

        // The elevation's value label, "30°": a number, then a sign that is no word.
        AddRows("etiqa", {kWord}, PieceSide::At,
                {Nothing(-2),
                 {-1, "°", 2, 3},
                 {0, "30", 0, 2},
                 {1, "30", 0, 2},
                 {2, "°", 2, 3},
                 {3, "°", 2, 3},
                 Nothing(4)});
        // The piece before is counted from the piece that holds the offset, not from the offset
        // itself: 1 lies inside "30", the first piece, so nothing comes before it, while 2 and 3
        // both belong to "°" and give "30".
        AddRows("etiqa", {kWord}, PieceSide::Before,
                {{-1, "30", 0, 2}, Nothing(0), Nothing(1), {2, "30", 0, 2}, {3, "30", 0, 2}, Nothing(4)});
        // Offsets 0 and 1 lie in the same piece and so share the same next one.
        AddRows("etiqa", {kWord}, PieceSide::After,
                {Nothing(-1), {0, "°", 2, 3}, {1, "°", 2, 3}, Nothing(2), Nothing(3), Nothing(4)});
        AddRows("etiqa", kWholeText, PieceSide::At,
                {Nothing(-2), {-1, "30°", 0, 3}, {0, "30°", 0, 3}, {3, "30°", 0, 3}, Nothing(4)});
        // The degree sign takes two bytes in the UTF-8 literal but one position in the QString, so
        // the text ends at 3 and the sign spans 2 to 3.
        AddRows("etiqa", {kChar}, PieceSide::Before, {{-1, "°", 2, 3}, {3, "°", 2, 3}, {2, "0", 1, 2}});

        // The altitude bar's text, "0.0 m": a number, a space, a unit.
        AddRows("altbar", {kWord}, PieceSide::At,
                {{-1, "m", 4, 5},
                 {0, "0.0", 0, 3},
                 {2, "0.0", 0, 3},
                 {3, " ", 3, 4},
                 {4, "m", 4, 5},
                 {5, "m", 4, 5},
                 Nothing(6)});
        // The decimal point does not split the number, so "0.0" is one piece from 0 to 3, and the
        // space between number and unit counts as a piece of its own.
        AddRows("altbar", {kWord}, PieceSide::Before,
                {{-1, " ", 3, 4}, Nothing(0), {3, "0.0", 0, 3}, {4, " ", 3, 4}, {5, " ", 3, 4}, Nothing(6)});
        AddRows("altbar", {kWord}, PieceSide::After,
                {Nothing(-1), {0, " ", 3, 4}, {3, "m", 4, 5}, Nothing(4), Nothing(5), Nothing(6)});
        AddRows("altbar", kWholeText, PieceSide::At,
                {{-1, "0.0 m", 0, 5}, {4, "0.0 m", 0, 5}, {5, "0.0 m", 0, 5}});

        // A pointer read-out before the pointer has come: "x".
        AddRows("Label4", {kChar}, PieceSide::At, {Nothing(-1), {0, "x", 0, 1}, Nothing(1), Nothing(2)});
        AddRows("Label4", {kChar}, PieceSide::Before, {{-1, "x", 0, 1}, Nothing(0), {1, "x", 0, 1}});
        AddRows("Label4", kAllButChar, PieceSide::At,
                {Nothing(-2), {-1, "x", 0, 1}, {0, "x", 0, 1}, {1, "x", 0, 1}, Nothing(2)});
        AddRows("Label4", kAllButChar, PieceSide::After, {Nothing(-1), Nothing(0), Nothing(1)});

        // The same read-out with the pointer over the drawing area: "x: 12.3 m".
        AddRows("Label4 moved", {kWord}, PieceSide::At,
                {{-1, "m", 8, 9},
                 {0, "x", 0, 1},
                 {1, ": ", 1, 3},
                 {2, ": ", 1, 3},
                 {3, "12.3", 3, 7},
                 {6, "12.3", 3, 7},
                 {7, " ", 7, 8},
                 {9, "m", 8, 9},
                 Nothing(10)});
        // The colon and the space after it form one piece, ": " from 1 to 3, so the piece before
        // offset 3 is ": " and not a lone space.
        AddRows(
            "Label4 moved", {kWord}, PieceSide::Before,
            {{-1, " ", 7, 8}, Nothing(0), {1, "x", 0, 1}, {3, ": ", 1, 3}, {8, " ", 7, 8}, {9, " ", 7, 8}});
        AddRows("Label4 moved", {kWord}, PieceSide::After,
                {Nothing(-1), {0, ": ", 1, 3}, {2, "12.3", 3, 7}, {7, "m", 8, 9}, Nothing(8), Nothing(9)});
        AddRows("Label4 moved", kWholeText, PieceSide::At,
                {{-1, "x: 12.3 m", 0, 9}, {0, "x: 12.3 m", 0, 9}, {9, "x: 12.3 m", 0, 9}, Nothing(10)});
        AddRows("Label4 moved", {kChar}, PieceSide::At, {{8, "m", 8, 9}, Nothing(9), {3, "1", 3, 4}});
    }

    // A window is built afresh for each row, so a pointer moved for one row cannot change the
    // texts another row reads.
    void windowTextsAnswerEveryQuery()
    {
        QFETCH(QString, object);
        QFETCH(int, boundary);
        QFETCH(int, side);
        QFETCH(Answers, answers);

        const ShownWindow window;
        const bool moved = object.endsWith(QLatin1String(" moved"));
        if (moved) {
            // Six is the length of " moved" with its leading space: "Label4 moved" becomes
            // "Label4", the name the lookups below need.
            object.chop(6);
            // The expected "x: 12.3 m" depends on this point; change one and the other has to
            // follow.
            window->onpicmove({123, 200});
        }
        QAccessibleInterface* accessible = nullptr;
        // A name is tried among the graphic controls first and then among the windowed ones. Both
        // paths end in an accessible interface, so the checks below do not depend on the kind of
        // control.
        if (platform::GraphicControl* control = test_support::FindGraphicControl(*window.form, object)) {
            accessible = QAccessible::queryAccessibleInterface(control);
        } else {
            accessible = QAccessible::queryAccessibleInterface(
                test_support::FindWindowedControl(*window.form, object));
        }
        QVERIFY2(accessible != nullptr, qPrintable(object));
        QAccessibleTextInterface* text = accessible->textInterface();
        // Qt returns null here for an accessible object that offers no text, so the check must
        // precede the queries.
        QVERIFY(text != nullptr);
        for (const Answer& expected : answers) {
            // No expected answer has -2 in its range, so a query that forgets to set start or end
            // fails. Starting from -1 would let it pass wherever no piece is expected.
            int start = -2;
            int end = -2;
            const QString got =
                Ask(text, expected.offset, static_cast<QAccessible::TextBoundaryType>(boundary),
                    static_cast<PieceSide>(side), &start, &end);
            // One row asks at several offsets, so the message has to say which one failed.
            const QString where = QStringLiteral("at offset %1").arg(expected.offset);
            // A null and an empty QString compare equal, so either satisfies an answer built by
            // Nothing. The first failed check leaves the slot, and the row's remaining answers are
            // not asked.
            QVERIFY2(
                got == expected.text,
                qPrintable(where + QStringLiteral(": \"%1\" instead of \"%2\"").arg(got, expected.text)));
            // The text alone does not prove the place: "Inclinaison" has an "n" at 1, 5 and 10,
            // and only the range tells them apart.
            QVERIFY2(start == expected.start && end == expected.end,
                     qPrintable(where + QStringLiteral(": %1 to %2 instead of %3 to %4")
                                            .arg(start)
                                            .arg(end)
                                            .arg(expected.start)
                                            .arg(expected.end)));
        }
    }

    // Texts the window does not show today: several sentences and lines, and none at all.
    void piecesOfOtherTexts_data()
    {
        // Here the first column is the text itself, since these rows go straight to PieceOfText
        // without a window or a control.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("side");
        QTest::addColumn<Answers>("answers");
        const auto row = [](const char* tag, const char* text, QAccessible::TextBoundaryType boundary,
                            PieceSide side, const Answers& answers) {
            QTest::newRow(tag) << QString::fromUtf8(text) << static_cast<int>(boundary)
                               << static_cast<int>(side) << answers;
        };
        // The space after the full stop belongs to the sentence before it, so "Un. " runs from 0
        // to 4 and offset 3 still falls in it. The end, as 9 or -1, belongs to "Deux.".
        row("sentences at", "Un. Deux.", kSentence, PieceSide::At,
            {{0, "Un. ", 0, 4},
             {3, "Un. ", 0, 4},
             {4, "Deux.", 4, 9},
             {9, "Deux.", 4, 9},
             {-1, "Deux.", 4, 9}});
        row("sentences before", "Un. Deux.", kSentence, PieceSide::Before,
            {Nothing(0), Nothing(3), {4, "Un. ", 0, 4}, {9, "Un. ", 0, 4}});
        row("sentences after", "Un. Deux.", kSentence, PieceSide::After,
            {{0, "Deux.", 4, 9}, {3, "Deux.", 4, 9}, Nothing(4), Nothing(9)});
        // A full stop is no part of the word: it joins the following space as ". " from 2 to 4,
        // and at the end of the text it stands alone from 8 to 9.
        row("words with a full stop", "Un. Deux.", kWord, PieceSide::At,
            {{1, "Un", 0, 2}, {2, ". ", 2, 4}, {4, "Deux", 4, 8}, {8, ".", 8, 9}, {9, ".", 8, 9}});
        // The line break belongs to the line it ends: offset 2, the break itself, gives "Un\n",
        // and the next line starts at 3.
        row("lines at", "Un\nDeux", kLine, PieceSide::At,
            {{0, "Un\n", 0, 3}, {2, "Un\n", 0, 3}, {3, "Deux", 3, 7}, {7, "Deux", 3, 7}, Nothing(8)});
        row("lines before", "Un\nDeux", kLine, PieceSide::Before,
            {Nothing(2), {3, "Un\n", 0, 3}, {7, "Un\n", 0, 3}});
        row("lines after", "Un\nDeux", kLine, PieceSide::After, {{0, "Deux", 3, 7}, Nothing(3), Nothing(7)});
        // A single line break also ends a paragraph, so the pieces are those of the line rows.
        row("paragraphs at", "Un\nDeux", kParagraph, PieceSide::At, {{1, "Un\n", 0, 3}, {-1, "Deux", 3, 7}});
        // Without a boundary the line break cuts nothing, and both offsets give all seven
        // characters.
        row("the whole text", "Un\nDeux", kNone, PieceSide::At,
            {{0, "Un\nDeux", 0, 7}, {7, "Un\nDeux", 0, 7}});
        row("the whole text, before", "Un\nDeux", kNone, PieceSide::Before, {Nothing(7)});
        // Six boundaries by three sides make 18 rows. In an empty text, 0 and -1 both mean its
        // end, yet there is no last piece to fall back on, so even At gives nothing.
        for (const QAccessible::TextBoundaryType boundary :
             {kChar, kWord, kSentence, kParagraph, kLine, kNone}) {
            for (const PieceSide side : {PieceSide::Before, PieceSide::At, PieceSide::After}) {
                QTest::addRow("empty %s %s", BoundaryName(boundary), SideName(side))
                    << QString{} << static_cast<int>(boundary) << static_cast<int>(side)
                    << Answers{Nothing(-2), Nothing(-1), Nothing(0), Nothing(1)};
            }
        }
    }

    void piecesOfOtherTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, boundary);
        QFETCH(int, side);
        QFETCH(Answers, answers);
        for (const Answer& expected : answers) {
            const platform::TextPiece got = platform::PieceOfText(
                text, expected.offset, static_cast<QAccessible::TextBoundaryType>(boundary),
                static_cast<PieceSide>(side));
            QCOMPARE(got.text, expected.text);
            QCOMPARE(got.start, expected.start);
            QCOMPARE(got.end, expected.end);
        }
    }
};

// Supplies main, which creates the application and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TextQueriesTest)
#include "test_text_queries.moc"
