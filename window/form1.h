#pragma once

// The main window, TForm1, and the names a reader of form1.cpp meets. The names are short and mix
// French and English; form1_definition.cpp creates each control with its place, size and settings.
//
// Left part of the window, the drawing area and what frames it:
//   pic         the drawing area (picture), where the trail of a flight is drawn at 10 pixels a
//               metre; its row pic->height() - 2 is the ground, its column 0 the launch point
//   horiz       the horizontal rail under the drawing area (yellow outline)
//   vertic      the vertical rail left of it (green outline)
//   shapehoriz  the yellow marker on horiz: it follows the projectile's distance
//   shapevert   the lime marker on vertic: it follows the projectile's height
//   cible       the target (cible), a fuchsia strip on the ground; hidden until "Cible?" is pressed
//   Label4      the read-out of the distance under the pointer, "x: 12.3 m", under the rail
//   Label5      the read-out of the height under the pointer, "z: 4.5 m", left of the drawing area
//
// Right part, the control panel Panel1, from top to bottom:
//   vbar, etiqv      the speed bar (vitesse = speed), 0 to 100 m/s, and its value label
//                    (étiquette = label) "15"; Label1 is its title "Vitesse (m/s)"
//   abar, etiqa      the elevation bar (angle), 0 to 90°, and its value label "30°"; Label2 is its
//                    title "Inclinaison"
//   altbar, etiqalt  the launch altitude bar, vertical, in tenths of a metre counted from the bottom
//                    (position 300, at the bottom, is 0.0 m), and its value label "0.0 m"; Label3
//                    is its title "Altitude départ"
//   GroupBox1        "Où ça?" (where?), the celestial body:
//     planet1        "Terre", the Earth
//     planet2        "Lune", the Moon (no air there)
//     chkair         "Air", the air check box: on the Earth, whether air slows the projectile
//   ColorBox1        the list of the trail's colours
//   comstart         the command button "Start": launches a flight
//   comcls           the command button "Effacer" (cls = clear screen): erases the trails
//   BitBtn1          the button "Cible?" (a target?): shows the target at a new random place
//   Image1           the badge picture; a click on it opens the home page
//   Timer1           not on screen: while a flight is under way, one event for each tick
//   avis             not on screen: tells assistive technology where a flight landed and where
//                    the target is (avis = notice)
// Each control's object name is its field name.
//
// Methods:
//   vol          one tick of the flight (vol = flight): step, draw the segment, move the markers
//                and, on landing, stop and judge the target
//   testplanet   applies the planet choice: the gravity, and whether the air check box counts
//   Handlers are named either after the control and its event, <control><Event> (vbarChange,
//   comstartClick, Timer1Timer, FormCreate: the creation handler), or freely in lower case as
//   on<what><event>: oncolorclick (ColorBox1), onpicmove (the pointer over pic), onformresize
//   (the window's size changed), onrobclick (the badge click, Image1).
//
// Flight and Target (program_state.h) are the run's one flight and one target. Their fields keep
// short French names too: vitesse (speed), angle (elevation), alt (launch altitude), g (gravity),
// dt (the tick), kair (air drag), x and z (distance and height, m), vx and vz (their speeds);
// ciblex and ciblew are the target's left edge in the window and its width, in pixels.

#include "flight/flight_model.h"
#include "platform/toplevel/form.h"

#include <QPoint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace platform {
class ColorBox;
class GlyphButton;
class Label;
class Notice;
class PaintBox;
class Panel;
class Picture;
class Shape;
class Timer;
class TrackBar;
}  // namespace platform

// The program's one window: the drawing area with its rails and markers on the left, the
// control panel on the right.
class TForm1 : public platform::Form {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    platform::Panel* Panel1 = nullptr;
    platform::TrackBar* vbar = nullptr;
    platform::Label* etiqv = nullptr;
    platform::Label* Label1 = nullptr;
    platform::TrackBar* abar = nullptr;
    platform::Label* etiqa = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Timer* Timer1 = nullptr;
    QPushButton* comstart = nullptr;
    platform::Shape* shapehoriz = nullptr;
    platform::Shape* shapevert = nullptr;
    platform::ColorBox* ColorBox1 = nullptr;
    platform::Label* Label4 = nullptr;
    platform::PaintBox* pic = nullptr;
    platform::Label* Label5 = nullptr;
    platform::Shape* horiz = nullptr;
    platform::Shape* vertic = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* planet1 = nullptr;
    QRadioButton* planet2 = nullptr;
    QCheckBox* chkair = nullptr;
    platform::Shape* cible = nullptr;
    platform::GlyphButton* BitBtn1 = nullptr;
    platform::TrackBar* altbar = nullptr;
    platform::Label* etiqalt = nullptr;
    QPushButton* comcls = nullptr;
    platform::Label* Label3 = nullptr;
    platform::Picture* Image1 = nullptr;
    platform::Notice* avis = nullptr;

    void vol();
    void vbarChange();
    void abarChange();
    void comstartClick();
    void FormCreate();
    void Timer1Timer();
    void oncolorclick();
    void onpicmove(QPoint position);
    void onformresize(int width, int height);
    void chkairClick();
    void planet1Click();
    void testplanet();
    void planet2Click();
    void BitBtn1Click();
    void altbarChange();
    void comclsClick();
    void onrobclick();

private:
    void createControls();
    void createPanelControls();
    void createGroupBoxControls();
    void nameControls();
    void nameForAssistiveTechnology();
    void connectEvents();
    void chainTabOrder();
    [[nodiscard]] int pixelsAboveGround(const flight::ScreenPoint& point) const;

    // What the landing's news says of the flight: the ticks flown and the highest point drawn,
    // in pixels above the ground row.
    int ticksFlown_ = 0;
    int highestDrawn_ = 0;
};

// The main window, valid in every handler from the moment its creation starts.
inline TForm1* Form1 = nullptr;
