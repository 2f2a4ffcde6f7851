#pragma once
// The translation catalogues as the build turns them into tables (scripts/catalogues.py, from po/*.po):
// one a language, each text in UTF-8 and, where that differs, in code page 437.

#include <span>
#include <string_view>

namespace problemas {

struct CatalogueEntry {
  std::string_view context;  // empty, or what tells two uses of one original apart ("answer")
  std::string_view original;
  std::string_view translation;
};

struct Catalogue {
  std::string_view language;  // its file's name: "en" for po/en.po
  std::span<const CatalogueEntry> entries;
};

std::span<const Catalogue> Catalogues();

}  // namespace problemas
