#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The name a French-speaking user hears for a colour of the colour list, given the identifier
// the list shows ("clRed" is "rouge", "clBtnFace" is "face des boutons"); an identifier the
// list does not have is given back as it is.
[[nodiscard]] QString SpokenColorName(QStringView identifier);

}  // namespace platform
