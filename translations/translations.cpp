// The compiled catalogues are resources of this library (":/i18n/korvex_<code>.qm"), linked
// into every program that shows texts.
namespace korvex::translations {
const char* CatalogueFolder() { return ":/i18n"; }
}  // namespace korvex::translations
