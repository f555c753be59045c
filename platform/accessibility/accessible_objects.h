#pragma once

// The accessible objects the platform's controls are seen through; the factory installed by
// InstallAccessibleObjects() makes them.

#include <QAccessibleTextInterface>
#include <QString>

#include <functional>

class QAbstractItemView;
class QAccessibleInterface;

namespace platform {

class ColorBox;
class Container;
class GraphicControl;
class KeyboardStandIn;
class TrackBar;

QAccessibleInterface* MakeContainerAccessible(Container* container);
QAccessibleInterface* MakeGraphicControlAccessible(GraphicControl* control);
QAccessibleInterface* MakeTrackBarAccessible(TrackBar* bar);
QAccessibleInterface* MakeColorBoxAccessible(ColorBox* box);
// The list a colour box opens, seen as the list of its entries; null for any other item view.
QAccessibleInterface* MakeColorListAccessible(QAbstractItemView* view);
QAccessibleInterface* MakeKeyboardStandInAccessible(KeyboardStandIn* standIn);

// A text that can be read but neither selected nor edited, such as a caption.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    explicit ReadOnlyText(std::function<QString()> text) : text_{std::move(text)} {}

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    // Qt's own answers to these walk the text in a loop that never ends at the end of some texts.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;

private:
    std::function<QString()> text_;
};

}  // namespace platform
