#include "platform/font_warm_up.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp()
    : m_reading([] {
          if (!FcInit()) return;
          // Listing the fonts maps every cache file, as the application's own listing will.
          FcPattern* all = FcPatternCreate();
          FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
          if (all && fields) FcFontSetDestroy(FcFontList(nullptr, all, fields));
          if (fields) FcObjectSetDestroy(fields);
          if (all) FcPatternDestroy(all);
      }) {}
