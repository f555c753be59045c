#pragma once

#include "frame_placement.h"
#include "platform/controls/container.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

namespace platform {

class WindowFrame;

// The top-level window. Its size is given and reported as the outer size, frame included as
// the window manager reports it now. When first shown it is centred on the whole desktop, all
// monitors together, and made smaller where it would not fit there, to the device pixel; it never
// grows larger than the whole desktop. It ends, as when closed, if somebody else destroys it on
// the server.
class Form : public Container {
    Q_OBJECT

public:
    // The font every control uses, scaled from 96 dots per inch to the screen's setting.
    static constexpr int kDesignFontPixels = 11;
    static constexpr int kDesignTextHeight = 13;

    explicit Form(QSize designOuterSize);

    [[nodiscard]] QSize outerSize() const;
    void setOuterSize(QSize size);

    // Scales every position and size of the children by the ratio of the font's text height to
    // the height the layout was made for, when they differ.
    void scaleToFont();

    // Whether the keyboard focus rests on the window itself, where only Tab and Shift+Tab do
    // something (they move on from the place of the control): a control was disabled while it
    // had the focus and is not enabled again yet. When it is, the focus goes back to it, unless
    // the user has put the focus on another control meanwhile.
    [[nodiscard]] bool focusRestsOnWindow() const;

    void setVisible(bool visible) override;

Q_SIGNALS:
    // The outer width and height have changed: the window is resized, or the frame around it
    // (maximised, restored).
    void outerSizeChanged(int width, int height);
    // The system has announced a change of the user's locale settings.
    void localeChanged();

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // In device pixels.
    [[nodiscard]] QMargins frame() const;
    [[nodiscard]] qreal ratio() const;
    void watchFrame();
    void watchScreens();
    void showNow();
    void frameReported();
    void placeOnDesktop();
    void limitToDesktop();
    void keepWithinLimit();
    void geometryChanged();
    void followFrame();
    void askForClient(const QRect& client);
    void remindManager();
    [[nodiscard]] bool atPlaceAsked() const;
    void notifyResize();
    [[nodiscard]] QWidget* tabStopBeside(QWidget* place, bool next) const;
    void focusLostToDisabling(QWidget* control);

    QSize designOuterSize_;
    QPointer<WindowFrame> frame_;
    // Holds back the first show until the manager has told its frame, for a moment at most.
    QTimer frameAwaited_;
    // From the first show on.
    std::optional<FramePlacement> placement_;
    QMargins frameSeen_;
    QSize outerNotified_;
    QPointer<QWidget> focusLeftBy_;
    // The client geometry last asked of the manager.
    std::optional<QRect> clientAsked_;
    int insistencesLeft_ = 0;
    int remindersLeft_ = 0;
    QTimer reminder_;
    // Checks the size on the server once the events that came with a cut size are handled.
    QTimer limitCheck_;
};

}  // namespace platform
