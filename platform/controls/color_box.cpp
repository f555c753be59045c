#include "color_box.h"

#include "platform/text/spoken_color_names.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace platform {

namespace {

struct Entry {
    const char* name = nullptr;
    Color color;
};

using namespace colors;

constexpr std::array<Entry, ColorBox::kEntryCount> kEntries = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clGrayText", clGrayText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clHotLight", clHotLight},
    {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clMenu", clMenu},
    {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuText", clMenuText},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
}};

constexpr QSize kSwatchSize{12, 12};

// A square of `color` with a black outline. The same picture serves every icon mode but the
// disabled one, so a selected entry shows its true colour rather than one tinted by the style.
QIcon MakeSwatchIcon(const QColor& color)
{
    QPixmap swatch{kSwatchSize};
    swatch.fill(color);
    {
        QPainter painter{&swatch};
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, kSwatchSize.width() - 1, kSwatchSize.height() - 1);
    }
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        icon.addPixmap(swatch, mode);
    }
    return icon;
}

// Draws each entry of the list as its colour's square and its identifier, 16 pixels high.
class ColorEntryDelegate : public QStyledItemDelegate {
public:
    explicit ColorEntryDelegate(ColorBox* box) : QStyledItemDelegate{box}, box_{*box} {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(ColorBox::kItemHeight);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = box_.swatchIcon(ColorBox::colorAt(index.row()).resolve());
        option->decorationSize = kSwatchSize;
    }

private:
    const ColorBox& box_;
};

// The list shown when the box is open. It tells the box whenever a key moves its cursor, so
// that the selection follows the keys at once; the mouse moving over the list only highlights.
class ColorListView : public QListView {
public:
    explicit ColorListView(QComboBox& box, std::function<void(int)> keyMovedTo)
        : box_{box}, keyMovedTo_{std::move(keyMovedTo)}
    {
        // The wheel and the keys scroll the list, as they do a menu.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex().isValid() && currentIndex() != before) {
            keyMovedTo_(currentIndex().row());
        }
    }

    void initViewItemOption(QStyleOptionViewItem* option) const override
    {
        QListView::initViewItemOption(option);
        option->showDecorationSelected = true;
        option->font = box_.font();
    }

private:
    QComboBox& box_;
    std::function<void(int)> keyMovedTo_;
};

// The application's style with the box's list opened as a scrolling list under the box rather
// than as a menu over it. A style sheet would say the same in one line, but would have the whole
// box, and its list, drawn through Qt's style sheet machinery.
class ScrollingListStyle : public QProxyStyle {
public:
    ScrollingListStyle() : QProxyStyle{QStyleFactory::create(QApplication::style()->name())} {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox{parent}
{
    setEditable(false);
    // A scrolling list of eight entries rather than a menu as tall as the screen.
    setMaxVisibleItems(8);
    for (const Entry& entry : kEntries) {
        const QString identifier = QString::fromLatin1(entry.name);
        addItem(identifier);
        // The open list's entries are read out by their colour's name, not the identifier.
        setItemData(count() - 1, SpokenColorName(identifier), Qt::AccessibleTextRole);
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!selectingFromCode_) {
            Q_EMIT userChangedSelection();
        }
    });
}

void ColorBox::setSelected(Color color)
{
    const auto found = std::ranges::find(kEntries, color, &Entry::color);
    const int index = found == kEntries.end() ? -1 : static_cast<int>(found - kEntries.begin());
    const QScopedValueRollback fromCode{selectingFromCode_, true};
    setCurrentIndex(index);
}

void ColorBox::selectAsUser(int index)
{
    if (index < 0 || index >= count()) {
        return;
    }
    hidePopup();
    setCurrentIndex(index);
}

Color ColorBox::selected() const
{
    return colorAt(currentIndex());
}

Color ColorBox::colorAt(int index)
{
    if (index < 0 || index >= kEntryCount) {
        return colors::clBlack;
    }
    return kEntries[static_cast<std::size_t>(index)].color;
}

const QIcon& ColorBox::swatchIcon(const QColor& color) const
{
    auto [entry, added] = swatches_.try_emplace(color.rgba());
    if (added) {
        entry->second = MakeSwatchIcon(color);
    }
    return entry->second;
}

// The style that opens the list as a scrolling list comes with the list: the closed box looks
// the same in the application's style, and giving the box a style has Qt make a list of its own.
// Qt makes one too when it is asked for a list before the box has made its own; the box's list
// then takes its place.
void ColorBox::makeList()
{
    if (listMade_) {
        return;
    }
    listMade_ = true;
    // A widget does not own the style it is given: the box keeps it as a child.
    auto* style = new ScrollingListStyle;
    style->setParent(this);
    setStyle(style);
    setView(new ColorListView{*this, [this](int row) { followListCursor(row); }});
    setItemDelegate(new ColorEntryDelegate{this});
    setIconSize(kSwatchSize);
}

QAbstractItemView* ColorBox::view() const
{
    const_cast<ColorBox*>(this)->makeList();
    return QComboBox::view();
}

void ColorBox::showPopup()
{
    makeList();
    QComboBox::showPopup();
}

void ColorBox::mousePressEvent(QMouseEvent* event)
{
    makeList();
    QComboBox::mousePressEvent(event);
}

// Typing an identifier's start searches the list.
void ColorBox::keyPressEvent(QKeyEvent* event)
{
    makeList();
    QComboBox::keyPressEvent(event);
}

void ColorBox::inputMethodEvent(QInputMethodEvent* event)
{
    makeList();
    QComboBox::inputMethodEvent(event);
}

void ColorBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    option->iconSize = kSwatchSize;
    if (currentIndex() >= 0) {
        option->currentIcon = swatchIcon(selected().resolve());
    }
}

void ColorBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // The squares of the system colours are painted from the desktop's palette of the moment.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        update();
        if (listMade_) {
            QComboBox::view()->viewport()->update();
        }
    }
}

void ColorBox::followListCursor(int row)
{
    if (row != currentIndex()) {
        setCurrentIndex(row);
    }
}

}  // namespace platform
