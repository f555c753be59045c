#include "font_configuration.h"

#ifdef BALISTROPHE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace startup {

FontConfigurationReading::FontConfigurationReading()
{
#ifdef BALISTROPHE_HAVE_FONTCONFIG
    // Fontconfig reads its configuration once per process, safely from any thread; the toolkit's
    // own call later finds it read.
    reader_ = std::jthread{[] { FcInit(); }};
#endif
}

FontConfigurationReading::~FontConfigurationReading()
{
    if (handedOver_) {
        return;
    }
    if (reader_.joinable()) {
        reader_.join();
    }
#ifdef BALISTROPHE_HAVE_FONTCONFIG
    FcFini();
#endif
}

void FontConfigurationReading::finish()
{
    if (reader_.joinable()) {
        reader_.join();
    }
    handedOver_ = true;
}

}  // namespace startup
