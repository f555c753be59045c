#pragma once

#include "platform/painting/color.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>

#include <unordered_map>

namespace platform {

// A drop-down list of the 50 named colours: the 16 standard ones, 4 extended ones and the 30
// system colours, each shown as a square of its colour followed by its identifier ("clRed").
// System colours are painted with the colour their desktop element has at the time of painting.
//
// userChangedSelection() reports every change of the selected entry made by the user: a click in
// the list, the arrow, Page, Home and End keys and the mouse wheel, and typing the start of an
// identifier, with the list closed or open. While the list is open, keys move the selection at
// once, as they do when it is closed; the mouse only highlights until it clicks.
// Code selects with setSelected(), which reports nothing. (QComboBox's own setCurrentIndex()
// would be taken for the user's choice.)
class ColorBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 16;
    static constexpr int kEntryCount = 50;

    explicit ColorBox(QWidget* parent = nullptr);

    // Selects the entry of `color`; a colour that has no entry leaves no entry selected.
    void setSelected(Color color);
    // The colour of the selected entry, or clBlack when no entry is selected.
    [[nodiscard]] Color selected() const;
    // Selects the entry at `index` as the user's choice, as a click in the list would: a change
    // is reported by userChangedSelection(). Assistive technology chooses entries this way.
    void selectAsUser(int index);
    // The colour of the entry at `index` (0 to kEntryCount - 1), or clBlack outside the list.
    [[nodiscard]] static Color colorAt(int index);

    // The square shown beside a colour's identifier. Each colour value keeps one icon for the life
    // of the box: the style keeps what it renders of an icon in the application's pixmap cache
    // under that icon's identity, so a fresh icon at every paint would fill the cache for good.
    [[nodiscard]] const QIcon& swatchIcon(const QColor& color) const;

    // The list shown when the box is open. It is made when first wanted: the box clicked or
    // opened, a key typed on it, or the list asked for here, so that a window whose list is never opened is
    // spared it. (It stands in for QComboBox::view(), which is not virtual; Qt's own calls of that
    // one find the list once the box has made it.)
    [[nodiscard]] QAbstractItemView* view() const;
    void showPopup() override;

Q_SIGNALS:
    void userChangedSelection();

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void makeList();
    void followListCursor(int row);

    bool selectingFromCode_ = false;
    bool listMade_ = false;
    mutable std::unordered_map<QRgb, QIcon> swatches_;
};

}  // namespace platform
