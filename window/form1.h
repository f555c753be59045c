#pragma once

#include "platform/form.h"

#include <QPoint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace platform {
class ColorBox;
class GlyphButton;
class Label;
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
    void nameForAssistiveTechnology();
    void connectEvents();
    void chainTabOrder();
};

// The main window, valid in every handler from the moment its creation starts.
inline TForm1* Form1 = nullptr;
