// The window's controls: kind, parent, place, size and settings, in the order they are created,
// which is also the stacking order of the graphic ones.
#include "form1.h"
#include "platform/accessibility/notice.h"
#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/keyboard_stand_in.h"
#include "platform/controls/label.h"
#include "platform/controls/option_buttons.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/controls/push_button.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/message_box.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "window/layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <utility>

using namespace platform;
using namespace platform::colors;

namespace {

// Outer size, passed to the Form base before a control exists. The bounds further down are
// starting places that fit this size; a later change of the outer size goes to onformresize.
constexpr QSize kDesignOuterSize{window_layout::kDesignOuterWidth, window_layout::kDesignOuterHeight};
constexpr QPoint kDesignPosition{212, 102};

// The value labels at the left of vbar and abar are made with right alignment, so their digits end
// beside the bar: etiqv spans columns 10 to 21 and vbar starts at 27. Labels that need word wrap
// or transparency are built by hand instead, as this helper sets neither.
Label* MakeLabel(Container* parent, QRect bounds, const QString& caption,
                 Alignment alignment = Alignment::Left)
{
    auto* label = new Label{parent};
    label->setBounds(bounds);
    label->setAlignment(alignment);
    label->setCaption(caption);
    return label;
}

// An empty brush gives a shape without a fill colour, which the two rails use; the markers and the
// target pass one.
Shape* MakeShape(Container* parent, QRect bounds, Shape::Kind kind, Color pen, std::optional<Color> brush)
{
    auto* shape = new Shape{parent};
    shape->setBounds(bounds);
    shape->setKind(kind);
    shape->setPenColor(pen);
    shape->setBrush(brush);
    return shape;
}

// Each bar counts from 0 up to maximum. The range is set before the position, so that a start
// value such as altbar's 300 already lies inside it.
TrackBar* MakeTrackBar(QWidget* parent, QRect bounds, Qt::Orientation orientation, int maximum, int position,
                       int pageSize, int tickSpacing)
{
    auto* bar = new TrackBar{orientation, parent};
    bar->setGeometry(bounds);
    bar->setRange(0, maximum);
    bar->setPosition(position);
    bar->setPageSize(pageSize);
    bar->setTickSpacing(tickSpacing);
    return bar;
}

QPushButton* MakeButton(QWidget* parent, QRect bounds, const QString& caption)
{
    auto* button = new PushButton{caption, parent};
    button->setGeometry(bounds);
    return button;
}

}  // namespace

TForm1::TForm1() : Form{kDesignOuterSize}
{
    // Set before anything else, because code that runs during creation, FormCreate included, may
    // already reach the window through Form1.
    Form1 = this;
    setWindowTitle(QStringLiteral("Tir Balistrophe"));
    move(kDesignPosition);
    setColor(clBtnFace);
    // The order of these calls matters. Naming goes through the control pointers, which are null
    // until createControls has run, and the accessible names are copied from captions set there.
    // The events are connected last, so that what creation and FormCreate change in the controls
    // does not run the handlers through these signals.
    createControls();
    nameControls();
    nameForAssistiveTechnology();
    scaleToFont();
    FormCreate();
    connectEvents();
}

TForm1::~TForm1()
{
    // The pointer is cleared only while it still names this window; were another TForm1 made
    // since, its pointer would stay.
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::createControls()
{
    shapehoriz = MakeShape(this, {23, 427, 5, 13}, Shape::Kind::Ellipse, clBlack, clYellow);
    shapevert = MakeShape(this, {9, 405, 13, 5}, Shape::Kind::Ellipse, clBlack, clLime);

    Label4 = new Label{this};
    Label4->setTransparent(true);
    Label4->setBounds({291, 453, 5, 13});
    Label4->setCaption(QStringLiteral("x"));

    pic = new PaintBox{this};
    // At 10 pixels a metre, 650 columns show 65 m of distance. The left edge, 24, is also where
    // horiz starts and where vertic ends (9 + 15), so the three move together if one is changed.
    pic->setBounds({24, -1, 650, 430});
    pic->setCursor(Qt::CrossCursor);

    horiz = MakeShape(this, {24, 426, 649, 14}, Shape::Kind::Rectangle, clYellow, std::nullopt);
    vertic = MakeShape(this, {9, 2, 15, 425}, Shape::Kind::Rectangle, clGreen, std::nullopt);

    Label5 = new Label{this};
    Label5->setWordWrap(true);
    Label5->setBounds({2, 110, 5, 13});
    Label5->setAlignment(Alignment::Center);
    Label5->setColor(clBtnFace);
    Label5->setCaption(QStringLiteral("z"));

    cible = MakeShape(this, {459, 426, 35, 6}, Shape::Kind::Rectangle, clBlack, clFuchsia);
    // The bounds above only give the target a width, a height and a first place; it stays out of
    // sight until it is asked for.
    cible->setVisible(false);

    Panel1 = new Panel{this};
    Panel1->setGeometry(677, 4, window_layout::kPanelWidth, 465);
    // Panel1 must exist by now, since it is passed as the parent of the controls made there.
    createPanelControls();

    Timer1 = new Timer{this};
    Timer1->setInterval(1);

    avis = new Notice{this};
}

// The start values stand here twice, as a bar's position and as its label's caption: 15 with "15",
// 30 with "30°", 300 with "0.0 m". No change handler is connected yet to bring them into line, so
// change both together.
void TForm1::createPanelControls()
{
    etiqv = MakeLabel(Panel1, {10, 25, 12, 13}, QStringLiteral("15"), Alignment::Right);
    Label1 = MakeLabel(Panel1, {21, 7, 61, 13}, QStringLiteral("Vitesse (m/s)"));
    etiqa = MakeLabel(Panel1, {8, 83, 16, 13}, QStringLiteral("30°"), Alignment::Right);
    Label2 = MakeLabel(Panel1, {28, 61, 50, 13}, QStringLiteral("Inclinaison"));
    etiqalt = MakeLabel(Panel1, {55, 144, 26, 13}, QStringLiteral("0.0 m"));

    Label3 = new Label{Panel1};
    Label3->setBounds({47, 114, 38, 26});
    Label3->setAlignment(Alignment::Center);
    Label3->setWordWrap(true);
    Label3->setCaption(QStringLiteral("Altitude départ"));

    Image1 = new Picture{Panel1};
    Image1->setBounds({27, 409, 45, 45});
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setTransparent(true);

    vbar = MakeTrackBar(Panel1, {27, 21, 66, 29}, Qt::Horizontal, 100, 15, 1, 10);
    abar = MakeTrackBar(Panel1, {27, 79, 66, 29}, Qt::Horizontal, 90, 30, 1, 10);
    comstart = MakeButton(Panel1, {16, 289, 73, 28}, QStringLiteral("Start"));

    ColorBox1 = new ColorBox{Panel1};
    ColorBox1->setGeometry(16, 257, 73, 22);
    ColorBox1->setSelected(clRed);

    GroupBox1 = new QGroupBox{QStringLiteral("Où ça?"), Panel1};
    GroupBox1->setGeometry(16, 168, 73, 76);
    // The radio buttons and the check box take GroupBox1 as their parent, so it has to be made
    // first.
    createGroupBoxControls();

    BitBtn1 = new GlyphButton{Panel1};
    BitBtn1->setText(QStringLiteral("Cible?"));
    BitBtn1->setGeometry(16, 364, 73, 28);

    // The position grows downwards, so the altitude in metres is (300 - position) / 10: 300 gives
    // 0.0 m, 250 gives 5.0 m and 0 gives 30.0 m. A page is 2 units, or 0.2 m, and the ticks stand
    // 5 m apart. The scale set in nameForAssistiveTechnology, 30.0 and -0.1, must agree with this
    // range.
    altbar = MakeTrackBar(Panel1, {19, 113, 29, 46}, Qt::Vertical, 300, 300, 2, 50);
    comcls = MakeButton(Panel1, {16, 326, 73, 28}, QStringLiteral("Effacer"));
}

// Radio buttons with the same parent exclude each other in Qt, so checking one planet unchecks the
// other; chkair, a check box, stays independent of them. Checking planet1 here does not call
// planet1Click, which is connected later.
void TForm1::createGroupBoxControls()
{
    planet1 = new RadioButton{QStringLiteral("Terre"), GroupBox1};
    planet1->setGeometry(13, 16, 47, 19);
    planet1->setChecked(true);

    planet2 = new RadioButton{QStringLiteral("Lune"), GroupBox1};
    planet2->setGeometry(13, 53, 47, 19);

    chkair = new CheckBox{QStringLiteral("Air"), GroupBox1};
    chkair->setGeometry(31, 35, 38, 17);
}

// Each control's object name is its field name, by which tests and tools can find it.
void TForm1::nameControls()
{
    // Two tables are needed because their pointer types differ: QObject takes in the widgets and
    // the timer, GraphicControl the controls that are not widgets. A new field needs a row in one
    // of them, with its name typed exactly as declared.
    const std::pair<QObject*, const char*> windowed[] = {
        {Panel1, "Panel1"},     {vbar, "vbar"},           {abar, "abar"},           {Timer1, "Timer1"},
        {comstart, "comstart"}, {ColorBox1, "ColorBox1"}, {GroupBox1, "GroupBox1"}, {planet1, "planet1"},
        {planet2, "planet2"},   {chkair, "chkair"},       {BitBtn1, "BitBtn1"},     {altbar, "altbar"},
        {comcls, "comcls"},
    };
    for (const auto& [control, name] : windowed) {
        control->setObjectName(QLatin1String(name));
    }
    const std::pair<GraphicControl*, const char*> graphic[] = {
        {etiqv, "etiqv"},           {Label1, "Label1"},       {etiqa, "etiqa"},   {Label2, "Label2"},
        {shapehoriz, "shapehoriz"}, {shapevert, "shapevert"}, {Label4, "Label4"}, {pic, "pic"},
        {Label5, "Label5"},         {horiz, "horiz"},         {vertic, "vertic"}, {cible, "cible"},
        {etiqalt, "etiqalt"},       {Label3, "Label3"},       {Image1, "Image1"}, {avis, "avis"},
    };
    for (const auto& [control, name] : graphic) {
        control->setObjectName(QLatin1String(name));
    }
}

// Screen readers name the bars and the colour list after the labels that stand beside them, and
// read each bar's value as its value label shows it, with its unit. The target and the distance
// marker keep the last news of the target's place and of the landing as their description.
void TForm1::nameForAssistiveTechnology()
{
    Panel1->setAccessibleName(QStringLiteral("Réglages du tir"));
    vbar->setAccessibleName(Label1->caption());
    abar->setAccessibleName(Label2->caption());
    altbar->setAccessibleName(Label3->caption());
    ColorBox1->setAccessibleName(QStringLiteral("Couleur du tracé"));
    BitBtn1->setAccessibleName(BitBtn1->text());

    // These functions read the label each time they are called, so the spoken value follows the
    // caption. etiqv holds the bare number, hence the added unit: "15" is read as "15 m/s". The
    // other two captions carry their unit already. The return type is spelled out because joining
    // strings with + can yield a string builder type in Qt rather than a QString.
    vbar->valueText = [this]() -> QString { return etiqv->caption() + QStringLiteral(" m/s"); };
    abar->valueText = [this] { return etiqa->caption(); };
    // The altitude bar runs in tenths of a metre from 30 m at the top to 0 m at the bottom.
    altbar->setShownScale(30.0, -0.1);
    altbar->valueText = [this] { return etiqalt->caption(); };
    vbar->setAccessibleDescription(QStringLiteral("de 0 à 100 m/s"));
    abar->setAccessibleDescription(QStringLiteral("de 0 à 90°"));
    altbar->setAccessibleDescription(QStringLiteral("de 0 à 30 m"));

    pic->setAccessibleName(QStringLiteral("Zone de tir"));
    Image1->setAccessibleRole(QAccessible::Link);
    Image1->setAccessibleName(QStringLiteral("Page d'accueil de Balistrophe"));
    cible->setAccessibleRole(QAccessible::Graphic);
    cible->setAccessibleName(QStringLiteral("Cible"));
    shapehoriz->setAccessibleRole(QAccessible::Graphic);
    shapehoriz->setAccessibleName(QStringLiteral("Repère de distance"));
}

void TForm1::chainTabOrder()
{
    const QWidget* const panelOrder[] = {vbar, abar, comstart, ColorBox1, GroupBox1, BitBtn1, altbar, comcls};
    // Each step links a control to the one before it, so the loop starts at 1 and eight entries
    // make seven links.
    for (size_t i = 1; i < std::size(panelOrder); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(panelOrder[i - 1]), const_cast<QWidget*>(panelOrder[i]));
    }
    QWidget::setTabOrder(planet1, planet2);
    QWidget::setTabOrder(planet2, chkair);
    // The badge is the last stop, after "Effacer": Return or Space there opens the home page.
    auto* badgeKeys = new KeyboardStandIn{Image1};
    // Named here because nameControls covers only the fields, and this object is a local one.
    badgeKeys->setObjectName(QStringLiteral("Image1Keys"));
    QWidget::setTabOrder(comcls, badgeKeys);
}

void TForm1::connectEvents()
{
    chainTabOrder();
    connect(this, &Form::outerSizeChanged, this, &TForm1::onformresize);
    // The regional settings, first read in main, are read again when the locale changes while the
    // program runs.
    connect(this, &Form::localeChanged, this, [] { ReadLocaleSettings(); });
    connect(pic, &GraphicControl::pointerMoved, this, &TForm1::onpicmove);
    connect(Image1, &GraphicControl::clicked, this, &TForm1::onrobclick);
    connect(Timer1, &Timer::fired, this, &TForm1::Timer1Timer);

    connect(vbar, &TrackBar::changed, this, &TForm1::vbarChange);
    connect(abar, &TrackBar::changed, this, &TForm1::abarChange);
    connect(altbar, &TrackBar::changed, this, &TForm1::altbarChange);
    connect(comstart, &QPushButton::clicked, this, Guarded([this] { comstartClick(); }));
    connect(ColorBox1, &ColorBox::userChangedSelection, this, &TForm1::oncolorclick);
    // A change of planet makes both buttons emit toggled, one with false and one with true. Only
    // the button that becomes checked calls its handler, so one choice is applied once.
    connect(planet1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            planet1Click();
        }
    });
    connect(planet2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            planet2Click();
        }
    });
    // Unlike the planets, this handler is wanted for both directions, ticking and unticking.
    connect(chkair, &QCheckBox::toggled, this, &TForm1::chkairClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(comcls, &QPushButton::clicked, this, &TForm1::comclsClick);
}
