#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

namespace platform {

// A colour as the window code names it: either an RGB value, or the code of a desktop element
// (a "system colour") that stands for whatever colour that element has at the moment it is used.
class Color {
public:
    constexpr Color() = default;

    static constexpr Color Rgb(uint8_t red, uint8_t green, uint8_t blue)
    {
        return Color{(uint32_t{red} << 16) | (uint32_t{green} << 8) | blue, false};
    }
    static constexpr Color System(int code) { return Color{static_cast<uint32_t>(code), true}; }

    [[nodiscard]] constexpr bool isSystem() const { return system_; }
    [[nodiscard]] constexpr int systemCode() const { return system_ ? static_cast<int>(value_) : -1; }
    [[nodiscard]] constexpr QRgb rgb() const { return system_ ? 0 : (0xFF000000U | value_); }

    // The colour to paint with now: an RGB value as it is, a system colour from the desktop's
    // current palette (or its classic value where the palette has no such element).
    [[nodiscard]] QColor resolve() const;

    // The classic value of a system colour code, used where the desktop's palette has none.
    static QColor ClassicSystemColor(int code);

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    constexpr Color(uint32_t value, bool system) : value_{value}, system_{system} {}

    uint32_t value_ = 0;
    bool system_ = false;
};

namespace colors {
inline constexpr Color clBlack = Color::Rgb(0, 0, 0);
inline constexpr Color clMaroon = Color::Rgb(128, 0, 0);
inline constexpr Color clGreen = Color::Rgb(0, 128, 0);
inline constexpr Color clOlive = Color::Rgb(128, 128, 0);
inline constexpr Color clNavy = Color::Rgb(0, 0, 128);
inline constexpr Color clPurple = Color::Rgb(128, 0, 128);
inline constexpr Color clTeal = Color::Rgb(0, 128, 128);
inline constexpr Color clGray = Color::Rgb(128, 128, 128);
inline constexpr Color clSilver = Color::Rgb(192, 192, 192);
inline constexpr Color clRed = Color::Rgb(255, 0, 0);
inline constexpr Color clLime = Color::Rgb(0, 255, 0);
inline constexpr Color clYellow = Color::Rgb(255, 255, 0);
inline constexpr Color clBlue = Color::Rgb(0, 0, 255);
inline constexpr Color clFuchsia = Color::Rgb(255, 0, 255);
inline constexpr Color clAqua = Color::Rgb(0, 255, 255);
inline constexpr Color clWhite = Color::Rgb(255, 255, 255);
inline constexpr Color clMoneyGreen = Color::Rgb(192, 220, 192);
inline constexpr Color clSkyBlue = Color::Rgb(166, 202, 240);
inline constexpr Color clCream = Color::Rgb(255, 251, 240);
inline constexpr Color clMedGray = Color::Rgb(160, 160, 164);

inline constexpr Color clScrollBar = Color::System(0);
inline constexpr Color clBackground = Color::System(1);
inline constexpr Color clActiveCaption = Color::System(2);
inline constexpr Color clInactiveCaption = Color::System(3);
inline constexpr Color clMenu = Color::System(4);
inline constexpr Color clWindow = Color::System(5);
inline constexpr Color clWindowFrame = Color::System(6);
inline constexpr Color clMenuText = Color::System(7);
inline constexpr Color clWindowText = Color::System(8);
inline constexpr Color clCaptionText = Color::System(9);
inline constexpr Color clActiveBorder = Color::System(10);
inline constexpr Color clInactiveBorder = Color::System(11);
inline constexpr Color clAppWorkSpace = Color::System(12);
inline constexpr Color clHighlight = Color::System(13);
inline constexpr Color clHighlightText = Color::System(14);
inline constexpr Color clBtnFace = Color::System(15);
inline constexpr Color clBtnShadow = Color::System(16);
inline constexpr Color clGrayText = Color::System(17);
inline constexpr Color clBtnText = Color::System(18);
inline constexpr Color clInactiveCaptionText = Color::System(19);
inline constexpr Color clBtnHighlight = Color::System(20);
inline constexpr Color cl3DDkShadow = Color::System(21);
inline constexpr Color cl3DLight = Color::System(22);
inline constexpr Color clInfoText = Color::System(23);
inline constexpr Color clInfoBk = Color::System(24);
inline constexpr Color clHotLight = Color::System(26);
inline constexpr Color clGradientActiveCaption = Color::System(27);
inline constexpr Color clGradientInactiveCaption = Color::System(28);
inline constexpr Color clMenuHighlight = Color::System(29);
inline constexpr Color clMenuBar = Color::System(30);
}  // namespace colors

}  // namespace platform
