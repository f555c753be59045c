/*
 * Turns a colour identifier into its French words by walking a constant table from the top and
 * returning the first exact match. The table is built at compile time and nothing changes it, so
 * lookups share no mutable state. An identifier that matches no entry comes back as its own text,
 * so the caller gets no separate sign of a miss.
 */
#include "spoken_color_names.h"

#include <array>

namespace platform {

namespace {

// Both pointers refer to string literals, which last as long as the program, so an entry owns
// nothing and can sit in a constexpr array.
struct SpokenName {
    const char* identifier;
    // Must be decoded as UTF-8: the "è" of "crème" takes two bytes, which read as Latin-1 would
    // show as two wrong characters.
    const char* spoken;
};

// UTF-8 literals: several names have accents.
constexpr std::array kSpokenNames = {
    SpokenName{"clBlack", "noir"},
    SpokenName{"clMaroon", "marron"},
    SpokenName{"clGreen", "vert"},
    SpokenName{"clOlive", "olive"},
    SpokenName{"clNavy", "bleu marine"},
    SpokenName{"clPurple", "violet"},
    SpokenName{"clTeal", "sarcelle"},
    SpokenName{"clGray", "gris"},
    SpokenName{"clSilver", "argent"},
    SpokenName{"clRed", "rouge"},
    SpokenName{"clLime", "citron vert"},
    SpokenName{"clYellow", "jaune"},
    SpokenName{"clBlue", "bleu"},
    SpokenName{"clFuchsia", "fuchsia"},
    SpokenName{"clAqua", "cyan"},
    SpokenName{"clWhite", "blanc"},
    SpokenName{"clMoneyGreen", "vert billet"},
    SpokenName{"clSkyBlue", "bleu ciel"},
    SpokenName{"clCream", "crème"},
    SpokenName{"clMedGray", "gris moyen"},
    SpokenName{"clActiveBorder", "bordure active"},
    SpokenName{"clActiveCaption", "barre de titre active"},
    SpokenName{"clAppWorkSpace", "espace de travail des applications"},
    SpokenName{"clBackground", "fond du bureau"},
    SpokenName{"clBtnFace", "face des boutons"},
    SpokenName{"clBtnHighlight", "reflet des boutons"},
    SpokenName{"clBtnShadow", "ombre des boutons"},
    SpokenName{"clBtnText", "texte des boutons"},
    SpokenName{"clCaptionText", "texte de la barre de titre"},
    SpokenName{"clGradientActiveCaption", "dégradé de la barre de titre active"},
    SpokenName{"clGradientInactiveCaption", "dégradé de la barre de titre inactive"},
    SpokenName{"clGrayText", "texte grisé"},
    SpokenName{"clHighlight", "surbrillance"},
    SpokenName{"clHighlightText", "texte en surbrillance"},
    SpokenName{"clHotLight", "lien actif"},
    SpokenName{"clInactiveBorder", "bordure inactive"},
    SpokenName{"clInactiveCaption", "barre de titre inactive"},
    SpokenName{"clInactiveCaptionText", "texte de la barre de titre inactive"},
    SpokenName{"clInfoBk", "fond des infobulles"},
    SpokenName{"clInfoText", "texte des infobulles"},
    SpokenName{"clMenu", "menu"},
    SpokenName{"clMenuBar", "barre de menus"},
    SpokenName{"clMenuHighlight", "surbrillance des menus"},
    SpokenName{"clMenuText", "texte des menus"},
    SpokenName{"clScrollBar", "barre de défilement"},
    SpokenName{"cl3DDkShadow", "ombre foncée 3D"},
    SpokenName{"cl3DLight", "lumière 3D"},
    SpokenName{"clWindow", "fond des fenêtres"},
    SpokenName{"clWindowFrame", "cadre des fenêtres"},
    SpokenName{"clWindowText", "texte des fenêtres"},
};

}  // namespace

QString SpokenColorName(QStringView identifier)
{
    for (const SpokenName& name : kSpokenNames) {
        // The comparison is case-sensitive: "clRed" gives "rouge", while "clred" runs through the
        // whole table and is returned unchanged.
        if (identifier == QLatin1String(name.identifier)) {
            return QString::fromUtf8(name.spoken);
        }
    }
    // The characters are copied, so the result does not depend on the view's buffer staying alive.
    return identifier.toString();
}

}  // namespace platform
