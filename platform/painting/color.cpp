#include "color.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace platform {

namespace {

struct PaletteColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop element each system colour names, where the palette has one. Captions, borders,
// the desktop background, the workspace, the scroll bar and the window frame have none in a
// Qt palette (the window manager draws them), so they keep their classic values.
//
// The button face maps to Window rather than Button: the window and the panels are painted with
// the Window role, and labels filled with the button face must blend into them.
std::optional<PaletteColor> paletteColorOf(int code)
{
    constexpr auto active = QPalette::Active;
    switch (code) {
    case colors::clMenu.systemCode():
    case colors::clMenuBar.systemCode():
    case colors::clBtnFace.systemCode():
        return PaletteColor{active, QPalette::Window};
    case colors::clWindow.systemCode():
        return PaletteColor{active, QPalette::Base};
    case colors::clMenuText.systemCode():
        return PaletteColor{active, QPalette::WindowText};
    case colors::clWindowText.systemCode():
        return PaletteColor{active, QPalette::Text};
    case colors::clHighlight.systemCode():
    case colors::clMenuHighlight.systemCode():
        return PaletteColor{active, QPalette::Highlight};
    case colors::clHighlightText.systemCode():
        return PaletteColor{active, QPalette::HighlightedText};
    case colors::clBtnShadow.systemCode():
        return PaletteColor{active, QPalette::Dark};
    case colors::clGrayText.systemCode():
        return PaletteColor{QPalette::Disabled, QPalette::Text};
    case colors::clBtnText.systemCode():
        return PaletteColor{active, QPalette::ButtonText};
    case colors::clBtnHighlight.systemCode():
        return PaletteColor{active, QPalette::Light};
    case colors::cl3DDkShadow.systemCode():
        return PaletteColor{active, QPalette::Shadow};
    case colors::cl3DLight.systemCode():
        return PaletteColor{active, QPalette::Midlight};
    case colors::clInfoText.systemCode():
        return PaletteColor{active, QPalette::ToolTipText};
    case colors::clInfoBk.systemCode():
        return PaletteColor{active, QPalette::ToolTipBase};
    case colors::clHotLight.systemCode():
        return PaletteColor{active, QPalette::Link};
    default:
        return std::nullopt;
    }
}

// The classic default desktop scheme, indexed by system colour code.
constexpr std::array<QRgb, 31> kClassicScheme = {
    qRgb(212, 208, 200),  //  0 scroll bar
    qRgb(58, 110, 165),   //  1 desktop background
    qRgb(10, 36, 106),    //  2 active caption
    qRgb(128, 128, 128),  //  3 inactive caption
    qRgb(212, 208, 200),  //  4 menu
    qRgb(255, 255, 255),  //  5 window
    qRgb(0, 0, 0),        //  6 window frame
    qRgb(0, 0, 0),        //  7 menu text
    qRgb(0, 0, 0),        //  8 window text
    qRgb(255, 255, 255),  //  9 caption text
    qRgb(212, 208, 200),  // 10 active border
    qRgb(212, 208, 200),  // 11 inactive border
    qRgb(128, 128, 128),  // 12 application workspace
    qRgb(10, 36, 106),    // 13 highlight
    qRgb(255, 255, 255),  // 14 highlighted text
    qRgb(212, 208, 200),  // 15 button face
    qRgb(128, 128, 128),  // 16 button shadow
    qRgb(128, 128, 128),  // 17 grey text
    qRgb(0, 0, 0),        // 18 button text
    qRgb(212, 208, 200),  // 19 inactive caption text
    qRgb(255, 255, 255),  // 20 button highlight
    qRgb(64, 64, 64),     // 21 3-D dark shadow
    qRgb(212, 208, 200),  // 22 3-D light
    qRgb(0, 0, 0),        // 23 tooltip text
    qRgb(255, 255, 225),  // 24 tooltip background
    qRgb(181, 181, 181),  // 25 alternate button face
    qRgb(0, 0, 128),      // 26 hot-tracked link
    qRgb(166, 202, 240),  // 27 active caption gradient
    qRgb(192, 192, 192),  // 28 inactive caption gradient
    qRgb(10, 36, 106),    // 29 menu highlight
    qRgb(212, 208, 200),  // 30 menu bar
};

}  // namespace

QColor Color::ClassicSystemColor(int code)
{
    if (code < 0 || code >= static_cast<int>(kClassicScheme.size())) {
        return QColor{Qt::black};
    }
    return QColor{kClassicScheme[static_cast<std::size_t>(code)]};
}

QColor Color::resolve() const
{
    if (!system_) {
        return QColor{rgb()};
    }
    const int code = systemCode();
    const auto element = paletteColorOf(code);
    // Without a GUI application there is no desktop palette to ask.
    if (!element || qGuiApp == nullptr) {
        return ClassicSystemColor(code);
    }
    return QGuiApplication::palette().color(element->group, element->role);
}

}  // namespace platform
