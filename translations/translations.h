// Where the compiled catalogues are: resources of the korvex_translations library.
#pragma once

namespace korvex::translations {
// ":/i18n", holding korvex_<code>.qm for every language besides Chinese.
const char* CatalogueFolder();
}  // namespace korvex::translations
