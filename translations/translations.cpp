/*
 * Supplies the catalogues' Qt resource path as a literal nobody frees.
 */
#include "translations.h"

namespace korvex::translations {
const char* CatalogueFolder() { return ":/i18n"; }
}  // namespace korvex::translations
