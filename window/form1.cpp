// The window's handlers: they bind the controls to the flight and the target.
#include "form1.h"

#include "open_link.h"
#include "platform/accessibility/notice.h"
#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/message_box.h"
#include "platform/system/resources.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "platform/text/number_format.h"
#include "program_state.h"
#include "window/layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using flight::Extended;
namespace layout = window_layout;

namespace {

// The values shown are whole numbers and tenths from the bars, which every long double, even
// one that is a plain double, shows alike.
QString Formatted(QStringView pattern, Extended value)
{
    return platform::FormatFloat(pattern, static_cast<long double>(value), platform::DecimalSeparator());
}

// Pixel and bar values are whole numbers; the divisions are made in extended precision.
Extended Tenths(int value)
{
    return static_cast<Extended>(value) / 10;
}

// A number of pixels of the drawing area as metres, as the distance read-out shows them.
QString Metres(int pixels)
{
    return Formatted(u"0.0", Tenths(pixels)) + QStringLiteral(" m");
}

// Where a flight that landed on `column` of the drawing area came down, after how many ticks and
// how high it went and, when a target is shown, whether it hit it or by how far it fell short or
// went past it.
QString LandingNews(int column, int ticks, int highest, const flight::TargetState& target, int picLeft)
{
    QString news = QStringLiteral("Atterrissage à ") + Metres(column) + QStringLiteral(", après ") +
                   Formatted(u"0.00", static_cast<Extended>(ticks) / 100) +
                   QStringLiteral(" s, hauteur maximale ") + Metres(highest);
    if (!target.visible) {
        return news;
    }
    const int nearEdge = target.ciblex - picLeft;
    const int farEdge = nearEdge + target.ciblew;
    if (target.IsHit(column, picLeft)) {
        return news + QStringLiteral(", cible touchée");
    }
    if (column < nearEdge) {
        return news + QStringLiteral(", trop court de ") + Metres(nearEdge - column);
    }
    return news + QStringLiteral(", trop long de ") + Metres(column - farEdge);
}

}  // namespace

// One tick of the flight: step, draw the segment to the new point, move the markers and, on
// landing, stop and judge the target.
void TForm1::vol()
{
    Flight.StepFlight();
    const flight::ScreenPoint point = Flight.ToPixels(pic->height());
    pic->canvas().lineTo(point.column, point.row);
    shapehoriz->setLeft(point.column + pic->left() - layout::kMarkerHalfWidth);
    shapevert->setTop(pic->top() + point.row - layout::kMarkerHalfWidth);
    ++ticksFlown_;
    highestDrawn_ = std::max(highestDrawn_, pixelsAboveGround(point));
    if (!Flight.Landed()) {
        return;
    }
    Timer1->setEnabled(false);
    GroupBox1->setEnabled(true);
    comstart->setEnabled(true);
    const QString landing = LandingNews(point.column, ticksFlown_, highestDrawn_, Target, pic->left());
    shapehoriz->setAccessibleDescription(landing);
    avis->announce(landing);
    if (Target.IsHit(point.column, pic->left())) {
        platform::ShowMessage(QStringLiteral("Tir réussi!..."), QStringLiteral("Ouuuiiii!..."),
                              platform::MessageIcon::Exclamation);
    }
}

void TForm1::vbarChange()
{
    Flight.vitesse = static_cast<float>(static_cast<Extended>(vbar->position()) / 1);
    etiqv->setCaption(Formatted(u"0", Flight.vitesse));
}

void TForm1::abarChange()
{
    Flight.angle = static_cast<float>(abar->position());
    etiqa->setCaption(Formatted(u"0", Flight.angle) + QStringLiteral("°"));
}

void TForm1::comstartClick()
{
    Flight.vitesse = static_cast<float>(static_cast<Extended>(vbar->position()) / 1);
    Flight.angle = static_cast<float>(abar->position());
    Timer1->setEnabled(true);
    Flight.LaunchFlight();
    pic->canvas().moveTo(0, pic->height() - flight::kGroundRowsAboveBottom);
    GroupBox1->setEnabled(false);
    comstart->setEnabled(false);
    ticksFlown_ = 0;
    highestDrawn_ = pixelsAboveGround(Flight.ToPixels(pic->height()));
    // The launch also tells that Start is disabled until the landing: it gave up the focus
    // without a word, and a screen reader's where-am-I of a button leaves its state out.
    avis->announce(QStringLiteral("Tir lancé à ") + Formatted(u"0", Flight.vitesse) +
                   QStringLiteral(" m/s, ") + Formatted(u"0", Flight.angle) + QStringLiteral("°, altitude ") +
                   Formatted(u"0.0", Flight.alt) + QStringLiteral(" m, sur ") +
                   (planet1->isChecked() ? QStringLiteral("la Terre") : QStringLiteral("la Lune")) +
                   QStringLiteral(", Start grisé jusqu'à l'atterrissage"));
}

int TForm1::pixelsAboveGround(const flight::ScreenPoint& point) const
{
    return pic->height() - flight::kGroundRowsAboveBottom - point.row;
}

void TForm1::FormCreate()
{
    Flight.g = flight::kEarthGravity;
    Flight.dt = flight::kTick;
    pic->canvas().setPenColor(platform::colors::clRed);
    Flight.kair = 0;

    const QImage badge = platform::LoadResourceBitmap(QStringLiteral("tavrel"));
    {
        QPainter painter{&Image1->canvas()};
        painter.drawImage(QPoint{0, 0}, badge);
    }
    Image1->canvasChanged();

    BitBtn1->setGlyph(platform::LoadResourceBitmap(QStringLiteral("cible")));
}

void TForm1::Timer1Timer()
{
    vol();
}

void TForm1::oncolorclick()
{
    pic->canvas().setPenColor(ColorBox1->selected());
}

void TForm1::onpicmove(QPoint position)
{
    Label4->setLeft(position.x() + pic->left());
    Label5->setTop(position.y() - 20);
    Label4->setCaption(QStringLiteral("x: ") + Formatted(u"0.0", Tenths(position.x())) +
                       QStringLiteral(" m"));
    Label5->setCaption(QStringLiteral("z: ") + Formatted(u"0.0", Tenths(pic->height() - position.y())) +
                       QStringLiteral(" m"));
}

// Keeps the panel at the right edge and stretches the drawing area, its rails and the target's
// row with the window (the offsets are explained in window/layout.h).
void TForm1::onformresize(int width, int height)
{
    Panel1->move(width - Panel1->width() - layout::kPanelRightMargin, Panel1->y());
    pic->setHeight(height - layout::kDrawingBottomMargin);
    pic->setWidth(width - Panel1->width());
    shapevert->setTop(pic->height() - layout::kVerticalMarkerRestAbove);
    shapehoriz->setTop(pic->height());
    horiz->setTop(pic->height());
    horiz->setWidth(pic->width());
    vertic->setHeight(pic->height());
    Label4->setTop(pic->height() + layout::kReadoutBelow);
    cible->setTop(pic->height() - layout::kTargetAbove);
}

void TForm1::chkairClick()
{
    Flight.kair = chkair->isChecked() ? flight::kAirDrag : 0.0F;
}

void TForm1::planet1Click()
{
    testplanet();
}

void TForm1::testplanet()
{
    if (planet1->isChecked()) {
        chkair->setEnabled(true);
        Flight.g = flight::kEarthGravity;
        chkairClick();
    } else {
        chkair->setEnabled(false);
        Flight.g = flight::kMoonGravity;
        Flight.kair = 0;
    }
}

void TForm1::planet2Click()
{
    testplanet();
}

void TForm1::BitBtn1Click()
{
    cible->setVisible(true);
    Target.visible = cible->isVisible();
    Target.PlaceTarget(pic->left());
    cible->setLeft(Target.ciblex);
    cible->setWidth(Target.ciblew);
    cible->setTop(pic->height() - layout::kTargetAbove);
    const int nearEdge = Target.ciblex - pic->left();
    const QString place = QStringLiteral("Cible de ") + Metres(nearEdge) + QStringLiteral(" à ") +
                          Metres(nearEdge + Target.ciblew);
    cible->setAccessibleDescription(place);
    avis->announce(place);
}

void TForm1::altbarChange()
{
    Flight.alt = static_cast<float>(Tenths(300 - altbar->position()));
    etiqalt->setCaption(Formatted(u"0.0", Flight.alt) + QStringLiteral(" m"));
}

void TForm1::comclsClick()
{
    pic->invalidate();
    avis->announce(QStringLiteral("Tracés effacés"));
}

void TForm1::onrobclick()
{
    OpenLink(HomePageAddress);
}
